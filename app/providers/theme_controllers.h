#pragma once

#include "app_export.h"

#include <QtQml/qqmlregistration.h>
#include "design_system/app_accent.h"
#include "providers/provider_value.h"

#include <QString>

#include <optional>

class PreferenceStore;

// The user's appearance choices: the theme mode and the accent preset. Each is read from
// the preferences when its controller is made and stored by value name on every set (also
// when it does not change). The root scene applies them to the design system's Theme.

enum class AppThemeMode { light, dark, system };

LEDRA_APP_EXPORT QString nameOf(AppThemeMode mode);
// The mode of exactly that name; system for anything else or nothing.
LEDRA_APP_EXPORT AppThemeMode themeModeFromName(const std::optional<QString> &name);

// Light, dark or following the system ("theme_mode").
class LEDRA_APP_EXPORT ThemeController : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    // "light", "dark" or "system".
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY changed)
public:
    static const QString prefKey;

    explicit ThemeController(PreferenceStore &prefs, QObject *parent = nullptr);

    AppThemeMode value() const { return m_mode; }
    void setMode(AppThemeMode mode);
    // light, then dark, then system, then light again.
    Q_INVOKABLE void toggle();

    QString modeName() const { return nameOf(m_mode); }
    void setModeName(const QString &name) { setMode(themeModeFromName(name)); }
    // Whether the dark theme shows, given whether the system asks for dark.
    Q_INVOKABLE bool isDark(bool systemDark) const;

private:
    PreferenceStore &m_prefs;
    AppThemeMode m_mode;
};

// The accent preset ("accent_preset"); blue unless another preset is stored by name.
class LEDRA_APP_EXPORT AccentController : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString accent READ accentName WRITE setAccentName NOTIFY changed)
public:
    static const QString prefKey;

    explicit AccentController(PreferenceStore &prefs, QObject *parent = nullptr);

    AppAccent value() const { return m_accent; }
    void set(AppAccent accent);

    QString accentName() const { return nameOf(m_accent); }
    // An unknown name sets blue.
    void setAccentName(const QString &name);

private:
    PreferenceStore &m_prefs;
    AppAccent m_accent;
};
