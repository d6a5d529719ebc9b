// The home shell's hooks over a provider container on a temporary home: the share-in banner
// follows the staged files and leads to the share-in page, a return to the foreground pulls
// shared-in files and the pending launcher shortcut, a shortcut opens one sheet at a time,
// and the back guard holds the screen unchanged.
#include "home_shell_scene.h"
#include "find_item.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_item.h"
#include "core/devices/share_in_store.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"
#include "pages/shell/home/home_shell_state.h"
#include "providers/app_navigator.h"
#include "support/wait_for.h"
#include "support/qt_test_main.h"

#include <QQmlComponent>
#include <QtQuickTest/quicktest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QList<ShareInItem> stagedFiles(int count)
{
    QList<ShareInItem> items;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("通知%1.pdf").arg(i);
        items.append({QStringLiteral("id-%1").arg(i), name, QStringLiteral("/staged/") + name, {}, 10, 0});
    }
    return items;
}

// Fake host handlers that count the calls and answer the shortcut channel with `shortcut`.
struct FakeHost
{
    explicit FakeHost(PlatformChannels &channels)
    {
        channels.setPlatformHandler(ChannelNames::shareIn, [this](const QString &method, const QVariant &) {
            if (method == QLatin1String("takeIncoming"))
                ++shareInPulls;
            return readyFuture(QVariant(QVariantList()));
        });
        channels.setPlatformHandler(ChannelNames::shortcuts, [this](const QString &method, const QVariant &) {
            if (method == QLatin1String("takeShortcut"))
                ++shortcutPulls;
            return readyFuture(std::exchange(shortcut, QVariant()));
        });
    }

    int shareInPulls = 0;
    int shortcutPulls = 0;
    QVariant shortcut;
};

// One home shell state attached to a fixture's container, the way the QML shell makes it.
struct StateScene
{
    StateScene() : host(fixture.container->devices().platformChannels())
    {
        state = std::make_unique<HomeShellState>();
        state->attach(*fixture.container);
        // The share-in controller pulls once by itself when it is made.
        QTRY_COMPARE(host.shareInPulls, 1);
        QTRY_VERIFY(!fixture.container->devices().shareInProvider().busy());
        host.shareInPulls = 0;
    }

    AppFixture fixture;
    FakeHost host;
    std::unique_ptr<HomeShellState> state;
};

}  // namespace

class HomeShellTest : public QObject
{
    Q_OBJECT

private slots:
    void resumingPullsSharedInFilesAndThePendingShortcutAndOtherStatesDoNothing()
    {
        StateScene scene;
        for (Qt::ApplicationState ignored : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended})
            scene.state->applicationStateChanged(ignored);
        // No pull comes: a time in which one would be asked.
        QTest::qWait(10);
        QCOMPARE(scene.host.shareInPulls, 0);
        QCOMPARE(scene.host.shortcutPulls, 0);

        scene.state->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(scene.host.shareInPulls, 1);
        QTRY_COMPARE(scene.host.shortcutPulls, 1);
    }

    void aShortcutOpensOneSheetAndASecondIsDroppedUntilTheFirstCloses()
    {
        StateScene scene;
        QSignalSpy record(scene.state.get(), &HomeShellState::recordSheetRequested);
        QSignalSpy note(scene.state.get(), &HomeShellState::minimalTaskSheetRequested);

        scene.host.shortcut = QStringLiteral("quick_record");
        scene.state->pullPendingShortcut();
        QTRY_COMPARE(record.size(), 1);
        QVERIFY(HomeShellState::shortcutSheetOpen());

        // Taken from the host while the first sheet shows, and dropped.
        scene.host.shortcut = QStringLiteral("quick_note");
        scene.state->pullPendingShortcut();
        QTRY_COMPARE(scene.host.shortcutPulls, 2);
        // No second sheet comes: a time in which it would be asked for.
        QTest::qWait(10);
        QCOMPARE(note.size(), 0);
        QVERIFY(!scene.host.shortcut.isValid());

        scene.state->shortcutSheetClosed();
        scene.host.shortcut = QStringLiteral("quick_note");
        scene.state->pullPendingShortcut();
        QTRY_COMPARE(note.size(), 1);
        QCOMPARE(record.size(), 1);
        scene.state->shortcutSheetClosed();
    }

    void theHostsShortcutNoticeRunsThePullUntilTheShellIsGone()
    {
        StateScene scene;
        PlatformChannels &channels = scene.fixture.container->devices().platformChannels();
        QSignalSpy note(scene.state.get(), &HomeShellState::minimalTaskSheetRequested);
        scene.host.shortcut = QStringLiteral("quick_note");
        channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
        QTRY_COMPARE(note.size(), 1);
        scene.state->shortcutSheetClosed();

        scene.state.reset();
        channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
        // A state that is gone pulls nothing: a time in which it would have.
        QTest::qWait(10);
        QCOMPARE(scene.host.shortcutPulls, 1);
    }

    void anUnknownOrMissingShortcutOpensNothing()
    {
        StateScene scene;
        QSignalSpy record(scene.state.get(), &HomeShellState::recordSheetRequested);
        QSignalSpy note(scene.state.get(), &HomeShellState::minimalTaskSheetRequested);
        scene.host.shortcut = QStringLiteral("quick_call");
        scene.state->pullPendingShortcut();
        QTRY_COMPARE(scene.host.shortcutPulls, 1);
        scene.fixture.container->devices().platformChannels().setPlatformHandler(ChannelNames::shortcuts, {});
        scene.state->pullPendingShortcut();
        // No sheet comes: a time in which one would be asked for.
        QTest::qWait(10);
        QCOMPARE(record.size() + note.size(), 0);
        QVERIFY(!HomeShellState::shortcutSheetOpen());
    }

    // A guest stored from an earlier run starts signed in: the gate builds the home shell
    // once, and each later change of the sign-in builds the new page once.
    void theGateBuildsEachPageOnce()
    {
        AppFixture fixture;
        fixture.prefs.setBool(QStringLiteral("auth_guest"), true);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        fixture.install(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/boot/AuthGate.qml")));
        std::unique_ptr<QObject> gate(component.beginCreate(engine.rootContext()));
        QVERIFY2(gate, qPrintable(component.errorString()));
        auto *content = gate->findChild<QObject *>(QStringLiteral("authGateContent"));
        QVERIFY(content);
        QSignalSpy loads(content, SIGNAL(loaded()));
        component.completeCreate();
        // One load and no second: a time in which a second would come.
        QTest::qWait(20);
        QCOMPARE(loads.size(), 1);
        QCOMPARE(content->property("item").value<QObject *>()->objectName(), QStringLiteral("homeShell"));

        waitFor(fixture.container->account().authStateProvider()->logout());
        QTRY_COMPARE(loads.size(), 2);
        // No third load: a time in which it would come.
        QTest::qWait(20);
        QCOMPARE(loads.size(), 2);
        QCOMPARE(content->property("item").value<QObject *>()->objectName(), QStringLiteral("loginPage"));
    }

    // Scrolled to its end, the statistics tab shows its last card above the floating tab bar.
    void theStatsTabScrollsItsEndAboveTheTabBar()
    {
        ShellScene scene(QSize(400, 700));
        QVERIFY(scene.loadShell({{QStringLiteral("initialTab"), 3}}));
        QQuickItem *shell = scene.page();

        QQuickItem *scroller = nullptr;
        QTRY_VERIFY((scroller = findShownItem(shell, QStringLiteral("stats_scroll"))));
        QQuickItem *bar = findShownItem(shell, QStringLiteral("home-glass-tab-bar"));
        QVERIFY(bar);
        QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
        QVERIFY(content && !content->childItems().isEmpty());
        QQuickItem *body = content->childItems().constFirst();
        QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        QVERIFY(scene.waitPolished());
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        const qreal bodyEnd = body->mapToScene(QPointF(0, body->height())).y();
        QVERIFY2(bodyEnd <= bar->mapToScene(QPointF(0, 0)).y(), qPrintable(QString::number(bodyEnd)));
    }

    void stagedFilesShowTheBannerWithTheirCountAndATapOpensTheShareInPage()
    {
        ShellScene scene(QSize(420, 800));
        scene.prefs.setString(kShareInItemsKey, ShareInItem::listToJson(stagedFiles(3)));
        QVERIFY(scene.loadShell());
        QQuickItem *shell = scene.page();
        QQuickWindow &window = scene.window;

        QVERIFY(findShownItem(shell, QStringLiteral("root-back-guard")));
        QQuickItem *banner = findShownItem(shell, QStringLiteral("share-in-banner"));
        QVERIFY(banner);
        QCOMPARE(findShownItem(banner, QStringLiteral("share-in-banner-text"))->property("text").toString(),
                 QStringLiteral("收到 3 个外来文件，点此查看"));

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QTest::mouseClick(&window, Qt::LeftButton, {}, banner->mapToScene(QPointF(60, 20)).toPoint());
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), resolveRoute(QStringLiteral("/share-in"))->page);

        // Removing the files takes the banner away without leaving a gap.
        QStringList ids;
        for (const ShareInItem &item : stagedFiles(3))
            ids << item.id;
        scene.container->devices().shareInProvider().removeIds(ids);
        QTRY_VERIFY(!findShownItem(shell, QStringLiteral("share-in-banner")));
        QCOMPARE(banner->height(), 0.0);
    }
};

LEDRA_QTEST_MAIN(HomeShellTest)
#include "home_shell_test.moc"
