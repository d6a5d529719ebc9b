#include "app_entry.h"

#include "core/devices/share_in_controller.h"
#include "core/platform/native_path.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/shell/boot/boot_state.h"
#include "pages/shell/boot/page_incubation.h"
#include "pages/shell/boot/root_app_state.h"
#include "platform/desktop_color_scheme.h"
#include "platform/desktop_launch_inbox.h"
#include "platform/media_module.h"
#include "platform/shared_font_files.h"
#include "platform/title_bar_theme.h"
#include "providers/provider_container.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

const QUrl kBootScene(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/boot/BootApp.qml"));

}  // namespace

bool ledraAppStart(QQmlEngine *engine, QQuickWindow *window, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!engine || !window)
        return false;
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // A screen made asynchronously is made in short slices back to back.
    incubateInSlices(engine, window);
    // The interface is Chinese whatever the system's language.
    engine->setUiLanguage(QStringLiteral("zh"));
    shareFontFilesOf(textFontFamilies());
    Theme::applyApplicationFont();
    // The title bar follows the program's light or dark look where the window system lets it.
    TitleBarTheme::follow(Theme::of(engine), window);

    auto *boot = new BootState(BootState::programEnvironment());
    // Files and shortcuts of the program's starts, and the files refused, wait in the inbox
    // until the container's channels can take them.
    DesktopLaunchInbox *inbox = &DesktopLaunchInbox::program();
    // The desktop's light or dark setting is asked now, without waiting: it has answered by
    // the time the splash gives way to the window's first look, and a portal that hangs holds
    // nothing up.
    DesktopColorScheme *colorScheme = DesktopColorScheme::ofSession(boot);
    // The container becomes the engine's Providers before the application's QML names it.
    QObject::connect(boot, &BootState::containerReady, boot,
                     [engine, boot, inbox, colorScheme](ProviderContainer *container) {
                         ProviderContainer::install(engine, container);
                         // The desktop's side of the recorder and the audio player, made on their first call;
                         // they live as long as the container.
                         MediaModule::serveRecorderAndPlayer(container->devices().platformChannels(), container);
                         auto *root = new RootAppState(*container, Theme::of(engine), AppToast::of(engine), boot);
                         // "跟随系统" follows the desktop's light or dark setting, and with it the title bar.
                         root->followDesktopColorScheme(colorScheme);
                         inbox->attach(container->devices().platformChannels(),
                                       [container] { return container->devices().shareInProvider().stagingRoom(); });
                     });
    QObject::connect(boot, &QObject::destroyed, inbox, [inbox] { inbox->detach(); });

    QQmlComponent component(engine, kBootScene);
    QObject *object = component.createWithInitialProperties({{QStringLiteral("boot"), QVariant::fromValue(boot)}});
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        for (const QQmlError &error : component.errors())
            qWarning("%s", qPrintable(error.toString()));
        delete object;
        delete boot;
        return false;
    }
    // The boot state, and with it the database and the provider container, lives as long as
    // the scene.
    boot->setParent(root);
    root->setParent(window->contentItem());
    root->setParentItem(window->contentItem());
    root->setSize(window->contentItem()->size());
    QObject::connect(window->contentItem(), &QQuickItem::widthChanged, root,
                     [root, window] { root->setWidth(window->contentItem()->width()); });
    QObject::connect(window->contentItem(), &QQuickItem::heightChanged, root,
                     [root, window] { root->setHeight(window->contentItem()->height()); });
    boot->start();
    return true;
}

int ledraAppReceiveLaunch(const char *shortcut, int fileCount, const char *const *files)
{
    QStringList paths;
    for (int i = 0; files && i < fileCount; ++i) {
        if (files[i])
            paths.append(NativePath::fromBytes(QByteArray(files[i])));
    }
    return DesktopLaunchInbox::program().receive(shortcut ? QString::fromUtf8(shortcut) : QString(), paths);
}
