#pragma once

#include "core/rules/user_profile.h"

#include <QString>

#include <optional>

class PreferenceStore;

// The device's local profile as kept in the preferences; it survives sign-out.
namespace ProfilePrefs {

inline const QString nameKey = QStringLiteral("profile.name.v1");
inline const QString orgKey = QStringLiteral("profile.org.v1");
inline const QString roleKey = QStringLiteral("profile.role.v1");
inline const QString avatarKey = QStringLiteral("profile.avatar.v1");
// JSON of the resume; absent when the resume is empty.
inline const QString resumeKey = QStringLiteral("profile.resume.v1");
// Epoch milliseconds of the last local change, or of the synchronised profile taken over.
inline const QString updatedAtKey = QStringLiteral("profile.updatedAt.v1");

// The trimmed profile name, or the fallback when it is unset or blank.
QString name(const PreferenceStore &prefs, const QString &fallback);
// Trimmed; empty when unset.
QString org(const PreferenceStore &prefs);
QString role(const PreferenceStore &prefs);
// As stored (not trimmed); empty when unset.
QString avatar(const PreferenceStore &prefs);
// Nothing when absent, blank or unreadable.
std::optional<ProfileResume> resume(const PreferenceStore &prefs);
// 0 when unset.
qint64 updatedAt(const PreferenceStore &prefs);
// Stores the resume, or removes the key for an empty one; false when the file could not be
// written.
bool storeResume(PreferenceStore &prefs, const ProfileResume &resume);

}  // namespace ProfilePrefs
