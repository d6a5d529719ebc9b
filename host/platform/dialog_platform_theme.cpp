/*
 * Picks the platform theme from the environment, the session bus and Qt's plugin folder, then
 * exports its name for Qt to read at start. Gathering the inputs is kept apart from the decision,
 * which depends on nothing but the struct it is given. When the environment alone rules a choice
 * out, neither the plugin folder nor the bus is touched.
 */
#include "platform/dialog_platform_theme.h"

#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kProbeConnection = QStringLiteral("ombrel_dialog_theme_probe");

// Platforms that show windows on a desktop; "wayland;xcb" names both, in the order to try.
bool isDesktopPlatform(const QString &platform)
{
    // With nothing set, Qt picks the platform itself; the separate display check covers a start
    // without a desktop.
    if (platform.isEmpty())
        return true;
    // The first entry decides, without its options: "wayland-egl;xcb" gives "wayland-egl" and
    // passes, "offscreen;xcb" gives "offscreen" and does not.
    const QString first = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    return first == QLatin1String("xcb") || first.startsWith(QLatin1String("wayland"));
}

bool gtkThemeInstalled()
{
    const QDir themes(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes"));
    return QFileInfo::exists(themes.filePath(QStringLiteral("libqgtk3.so")));
}

}  // namespace

QString dialogPlatformTheme(const DialogThemeInputs &inputs)
{
    if (!inputs.namedTheme.isEmpty() || !inputs.hasDisplay || !isDesktopPlatform(inputs.platform))
        return QString();
    if (inputs.portalFileChooser)
        return QStringLiteral("xdgdesktopportal");
    if (inputs.gtkThemeInstalled)
        return QStringLiteral("gtk3");
    return QString();
}

bool portalFileChooserRuns(const QDBusConnection &bus, int timeoutMs)
{
    if (!bus.isConnected())
        return false;
    // Both questions share the time: a bus or a portal that does not answer holds the start no
    // longer than that.
    QElapsedTimer clock;
    clock.start();
    QDBusMessage owner =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    // The bus daemon answers this itself, whereas a call sent straight to the portal's name could
    // make the bus start it.
    owner << kPortalService;
    const QDBusMessage owned = bus.call(owner, QDBus::Block, timeoutMs);
    if (owned.type() != QDBusMessage::ReplyMessage || !owned.arguments().value(0).toBool())
        return false;
    // With 100 ms in all and 30 spent on the first question, 70 remain. A negative rest must not
    // reach the call, because Qt takes -1 as its own, much longer default timeout.
    const int left = timeoutMs - int(clock.elapsed());
    if (left <= 0)
        return false;
    QDBusMessage question = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.freedesktop.portal.FileChooser") << QStringLiteral("version");
    // The version number is not looked at: an error reply or a timeout has another message type
    // and counts as no file chooser.
    return bus.call(question, QDBus::Block, left).type() == QDBusMessage::ReplyMessage;
}

DialogThemeInputs currentDialogThemeInputs()
{
    DialogThemeInputs inputs;
    inputs.namedTheme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    inputs.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    inputs.hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // The same test as in dialogPlatformTheme, so the two must change together; here it spares the
    // bus calls.
    if (!inputs.namedTheme.isEmpty() || !inputs.hasDisplay || !isDesktopPlatform(inputs.platform))
        return inputs;
    inputs.gtkThemeInstalled = gtkThemeInstalled();
    // A connection of its own, so that the application's shared session connection is made
    // later as usual.
    {
        const QDBusConnection probe = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kProbeConnection);
        inputs.portalFileChooser = portalFileChooserRuns(probe);
    }
    // The block above has ended the probe object by now; a remaining reference would keep the
    // connection open after this call.
    QDBusConnection::disconnectFromBus(kProbeConnection);
    return inputs;
}

bool chooseDialogPlatformTheme()
{
    const QString theme = dialogPlatformTheme(currentDialogThemeInputs());
    if (theme.isEmpty())
        return false;
    qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
    return true;
}
