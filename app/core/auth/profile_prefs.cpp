#include "core/auth/profile_prefs.h"

#include "core/platform/preference_store.h"

namespace ProfilePrefs {

QString name(const PreferenceStore &prefs, const QString &fallback)
{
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

}  // namespace ProfilePrefs
