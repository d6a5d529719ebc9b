/*
 * Reads the device's profile from the preferences, giving each unset value a default, and stores
 * or removes its resume.
 */
#include "core/auth/profile_prefs.h"

#include "core/platform/preference_store.h"

namespace ProfilePrefs {

QString name(const PreferenceStore &prefs, const QString &fallback)
{
    // Trimming comes before the test, so a name of blanks also yields the fallback.
    const QString stored = prefs.getString(nameKey).value_or(QString()).trimmed();
    return stored.isEmpty() ? fallback : stored;
}

QString org(const PreferenceStore &prefs)
{
    return prefs.getString(orgKey).value_or(QString()).trimmed();
}

QString role(const PreferenceStore &prefs)
{
    return prefs.getString(roleKey).value_or(QString()).trimmed();
}

QString avatar(const PreferenceStore &prefs)
{
    return prefs.getString(avatarKey).value_or(QString());
}

std::optional<ProfileResume> resume(const PreferenceStore &prefs)
{
    return ProfileResume::decode(prefs.getString(resumeKey).value_or(QString()));
}

qint64 updatedAt(const PreferenceStore &prefs)
{
    return prefs.getInt(updatedAtKey).value_or(0);
}

bool storeResume(PreferenceStore &prefs, const ProfileResume &resume)
{
    // An empty resume leaves no key behind, and the result of the removal is passed on just like
    // that of a write.
    if (resume.isEmpty())
        return prefs.remove(resumeKey);
    return prefs.setString(resumeKey, resume.encode());
}

}  // namespace ProfilePrefs
