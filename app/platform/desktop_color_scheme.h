#pragma once

#include "app_export.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

class QDBusVariant;

// The desktop's light or dark preference, which the theme mode "跟随系统" follows. On Linux
// desktops it is the XDG desktop portal's setting color-scheme of org.freedesktop.appearance
// (1 dark, 2 light, 0 no preference), which GNOME, KDE and the other desktops keep for their
// programs: asked when made, without waiting for the answer, and followed while it changes (its
// SettingChanged signal), also when the portal starts later or goes away. A portal that is
// installed but not running is started by the question (D-Bus activation). Where the portal states no preference, GTK_THEME
// decides (a theme named with the ":dark" variant is dark, another is light), and without
// GTK_THEME the desktop's default look, light.
class LEDRA_APP_EXPORT DesktopColorScheme : public QObject
{
    Q_OBJECT
public:
    // Asks the portal on the bus (starting it where the bus can) and takes its answer when it
    // comes: changed() says so. `gtkTheme` stands for GTK_THEME.
    DesktopColorScheme(const QDBusConnection &bus, const QString &gtkTheme, QObject *parent = nullptr);
    // The session bus and this program's GTK_THEME.
    static DesktopColorScheme *ofSession(QObject *parent);

    // True for dark, false for light, nothing while neither a portal nor GTK_THEME speaks.
    std::optional<bool> prefersDark() const;
    // The portal's value as last read; nothing while no portal answers.
    std::optional<uint> portalValue() const { return m_portalValue; }

    // The preference that a portal value gives: 1 dark, 2 light, anything else none.
    static std::optional<bool> fromPortalValue(std::optional<uint> value);
    // The preference that GTK_THEME gives: nothing when empty, else whether it names the
    // ":dark" variant ("Adwaita:dark").
    static std::optional<bool> fromGtkTheme(const QString &gtkTheme);

signals:
    // The preference may have changed (after the portal's value changed, came or went).
    void changed();

public slots:
    // The portal's SettingChanged signal (public: the bus only calls public slots).
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    // Asks without waiting; the answer sets the value unless a change came meanwhile.
    void askPortal(const QString &method);
    void setPortalValue(std::optional<uint> value);

    QDBusConnection m_bus;
    QString m_gtkTheme;
    std::optional<uint> m_portalValue;
    int m_changesSeen = 0;
};
