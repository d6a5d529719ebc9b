#pragma once

#include <QString>

class PreferenceStore;

// The device's local profile as kept in the preferences; it survives sign-out.
namespace ProfilePrefs {

inline const QString nameKey = QStringLiteral("profile.name.v1");
inline const QString orgKey = QStringLiteral("profile.org.v1");
inline const QString roleKey = QStringLiteral("profile.role.v1");
inline const QString avatarKey = QStringLiteral("profile.avatar.v1");

// The trimmed profile name, or the fallback when it is unset or blank.
QString name(const PreferenceStore &prefs, const QString &fallback);
// Trimmed; empty when unset.
QString org(const PreferenceStore &prefs);
QString role(const PreferenceStore &prefs);
// As stored (not trimmed); empty when unset.
QString avatar(const PreferenceStore &prefs);

}  // namespace ProfilePrefs
