/*
 * Keeps the theme mode and the accent in two notifiers that work alike: the constructor reads the
 * stored name or takes a default, and a setter updates the member, stores its name and only then
 * signals a real change. Listeners therefore already see the new value. The names are also the
 * stored format, so renaming a mode would make an earlier saved choice read as system.
 */
#include "providers/theme_controllers.h"

#include "core/platform/preference_store.h"

const QString ThemeController::prefKey = QStringLiteral("theme_mode");
const QString AccentController::prefKey = QStringLiteral("accent_preset");

QString nameOf(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::light:
        return QStringLiteral("light");
    case AppThemeMode::dark:
        return QStringLiteral("dark");
    case AppThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

AppThemeMode themeModeFromName(const std::optional<QString> &name)
{
    for (AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark, AppThemeMode::system}) {
        // Matching against nameOf keeps reading and writing in step; the comparison is exact, so
        // "Dark" gives system.
        if (name && *name == nameOf(mode))
            return mode;
    }
    return AppThemeMode::system;
}

ThemeController::ThemeController(PreferenceStore &prefs, QObject *parent)
    : ProviderNotifier(parent), m_prefs(prefs), m_mode(themeModeFromName(prefs.getString(prefKey)))
{
}

void ThemeController::setMode(AppThemeMode mode)
{
    // Compared before the assignment, since afterwards the two would be equal and no change would
    // be signalled.
    const bool differs = mode != m_mode;
    m_mode = mode;
    m_prefs.setString(prefKey, nameOf(mode));
    if (differs)
        emit changed();
}

void ThemeController::toggle()
{
    switch (m_mode) {
    case AppThemeMode::light:
        setMode(AppThemeMode::dark);
        return;
    case AppThemeMode::dark:
        setMode(AppThemeMode::system);
        return;
    case AppThemeMode::system:
        setMode(AppThemeMode::light);
        return;
    }
}

bool ThemeController::isDark(bool systemDark) const
{
    // The system's wish counts only in system mode: with light chosen, isDark(true) is false.
    return m_mode == AppThemeMode::dark || (m_mode == AppThemeMode::system && systemDark);
}

AccentController::AccentController(PreferenceStore &prefs, QObject *parent)
    : ProviderNotifier(parent), m_prefs(prefs),
      m_accent(accentFromName(prefs.getString(prefKey).value_or(QString())).value_or(AppAccent::blue))
{
}

void AccentController::set(AppAccent accent)
{
    const bool differs = accent != m_accent;
    m_accent = accent;
    m_prefs.setString(prefKey, nameOf(accent));
    if (differs)
        emit changed();
}

void AccentController::setAccentName(const QString &name)
{
    set(accentFromName(name).value_or(AppAccent::blue));
}
