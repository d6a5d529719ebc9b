#include "app_window.h"
#include "arguments.h"
#ifndef Q_OS_WIN
#include "platform/dialog_platform_theme.h"
#endif
#include "launch_request.h"
#include "single_instance.h"
#include "startup_probe.h"
#include "toolkit_translations.h"
#include "window_geometry.h"

#include "core/platform/data_folder.h"
#include "core/platform/native_path.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QQuickGraphicsConfiguration>
#include <QScreen>
#include <QTimer>

#include <iostream>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The version and build number come from the build (the project's version).
#define LEDRA_TEXT_OF(x) #x
#define LEDRA_TEXT(x) LEDRA_TEXT_OF(x)

namespace {

// A start that opens no window says why on screen as well: started from a file manager or a
// launcher, nobody reads its error output. Smoke runs close the notice as soon as it shows.
void showStartFailure(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ombrel"), text, QMessageBox::Ok);
    if (qEnvironmentVariableIsSet("OMBREL_CLOSE_WHEN_SHOWN")) {
        QTimer::singleShot(0, &box, [&box] {
            std::cout << "Ombrel: notice shown" << std::endl;
            box.accept();
        });
    }
    box.exec();
}

// The arguments after the program path (those Qt took for itself are gone) as native paths:
// a file name that is not UTF-8 keeps its bytes, so that it still leads to its file.
QStringList nativeArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << NativePath::fromBytes(QByteArray(argv[i]));
    return arguments;
}

}  // namespace

int main(int argc, char *argv[])
{
#if defined(__GLIBC__)
    // glibc gives a large block (from 128 kB) a mapping of its own, returned to the system when
    // it is freed, but raises that limit to the size of each such block freed. Once the first
    // window-sized pictures and glyph-cache uploads of the start have come and gone, the later
    // ones are carved out of the heaps of the threads that made them (mostly the render
    // thread), and their space stays with those heaps. A fixed limit keeps returning them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The scene graph sizes its shared texture for small pictures after the window (2048 x
    // 1024, 8 MB, for a window of 1440 x 900), yet the program's small pictures (shadows,
    // gradient boxes, avatars) fill a fraction of 512 x 512; larger ones get textures of
    // their own as before. Left as set when the environment names a size.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
#ifndef Q_OS_WIN
    // The desktop's own file dialogs: the portal's where one runs, else GTK's (see
    // dialog_platform_theme.h). Programs started from this one make their own choice.
    const bool dialogThemeChosen = chooseDialogPlatformTheme();
#endif
    // The launcher's tokens go to the running window with a hand-over; Qt's X11 platform takes
    // the startup id out of the environment when the application object is made.
    const LaunchTokens tokens = LaunchTokens::fromEnvironment();
    QApplication application(argc, argv);
#ifndef Q_OS_WIN
    if (dialogThemeChosen)
        qunsetenv("QT_QPA_PLATFORMTHEME");
#endif
    QGuiApplication::setApplicationName(QStringLiteral("Ombrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("corvane"));
    QGuiApplication::setApplicationVersion(
        QStringLiteral(LEDRA_TEXT(LEDRA_VERSION) "+" LEDRA_TEXT(LEDRA_BUILD_NUMBER)));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The desktop entry the launcher shows the window under.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.Ombrel"));

    // Qt's own texts (standard buttons, file dialogs, text field menus) in Chinese, before
    // anything shows them.
    installToolkitTranslations();

    // A data folder that cannot hold the data (a file in its place, a folder that cannot be
    // written) is named with its cause before anything else; one that can is made the user's
    // alone, and what the user owns of an existing one is tightened.
    if (const std::optional<QString> unusable = DataFolder::prepare()) {
        std::cerr << "Ombrel: " << qPrintable(*unusable) << std::endl;
        showStartFailure(*unusable);
        return 1;
    }

    // One window per data folder: a later start hands its files and shortcut to the running
    // window and ends; one that cannot opens no window on the data and says why.
    LaunchRequest launch = parseLaunchArguments(nativeArguments(argc, argv), QDir::currentPath());
    launch.activationToken = tokens.activationToken;
    launch.startupId = tokens.startupId;
    SingleInstance instance(SingleInstance::programHome(), SingleInstance::programSupportFolder());
    switch (instance.start(launch)) {
    case SingleInstance::Role::handedOver:
        std::cout << "Ombrel: " << qPrintable(handOverSummary(launch, instance.receipt())) << std::endl;
        return 0;
    case SingleInstance::Role::failed:
        std::cerr << "Ombrel: " << qPrintable(instance.error()) << std::endl;
        showStartFailure(instance.error());
        return 1;
    case SingleInstance::Role::primary:
        break;
    }

    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;

    // Declared before the window so that it outlives the window's render thread.
    std::unique_ptr<StartupProbe> probe;
    AppWindow window({QCoreApplication::applicationDirPath() + QStringLiteral("/data"),
                      collectArguments(QCoreApplication::arguments())});
    // The scene graph draws opaque items front to back over a depth buffer by default, so that
    // what they cover is not drawn. Nearly everything here is translucent and drawn back to
    // front anyway, and on a software rasteriser (Mesa's llvmpipe, on a machine without a
    // usable graphics chip and under Xvfb) testing and writing depth for every pixel of every
    // layer costs more than it saves. The picture is the same without it. Set before the window
    // first shows.
    QQuickGraphicsConfiguration graphics = window.graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    window.setGraphicsConfiguration(graphics);

    // Smoke runs (the test suite) close the window as soon as it has appeared.
    if (qEnvironmentVariableIsSet("OMBREL_CLOSE_WHEN_SHOWN")) {
        window.setOnShown([&window] {
            std::cout << "Ombrel: window shown" << std::endl;
            QTimer::singleShot(0, &window, [&window] { window.close(); });
        });
    }

    // Timing runs of bench/startup_bench report the start-up and then close the window.
    const StartupProbe::Options probeOptions = StartupProbe::Options::fromEnvironment();
    if (probeOptions.mode != StartupProbe::Mode::off) {
        probe = std::make_unique<StartupProbe>(
            window, probeOptions.mode, [&window] { QTimer::singleShot(0, &window, [&window] { window.close(); }); });
    }

    // The first window fits the screen's free area (panels and docks left out) with its frame.
    // Wayland names no free area: there the room for the usual panels is kept instead.
    const bool namesFreeArea = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const QRect place =
        probeOptions.windowSize
            ? QRect(screen->geometry().topLeft(), *probeOptions.windowSize)
            : initialWindowGeometry(screenFreeArea(screen->geometry(), screen->availableGeometry(), namesFreeArea));
    if (!window.open(QStringLiteral("Ombrel"), place.topLeft(), place.size()))
        return 1;
    window.setQuitOnClose(true);
    if (!launch.isEmpty())
        window.deliverLaunch(launch);
    instance.setRequestHandler([&window](const LaunchRequest &request) {
        const LaunchReceipt receipt = window.deliverLaunch(request);
        window.bringToFront(request.activationToken, request.startupId);
        return receipt;
    });
    return application.exec();
}
