// Escape over the whole application: it goes back from every page pushed over the home shell
// (the recycle bin, the settings, the version history, a settings group page and the others),
// and never from the home shell itself; from the recycle bin opened out of a settings dialog
// it comes back to that dialog, and a second Escape closes the dialog. It also empties the task
// list's selection, on the narrow window as on the desktop.
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/home/guest_guide_state.h"
#include "pages/tasks/share/recycle_share_scene.h"
#include "providers/app_navigator.h"
#include "support/qt_test_main.h"

#include <QtQuickTest/quicktest.h>

namespace {

// The application at that width, a guest signed in and the home shell shown.
bool loadSignedInApp(RecycleShareScene &scene)
{
    scene.prefs.setBool(GuestGuideState::kDonePreference, true);
    waitFor(scene.container->account().authStateProvider()->enterAsGuest());
    return scene.load(QStringLiteral("shell/boot/LedraApp.qml"))
           && QTest::qWaitFor([&scene] { return scene.item(QStringLiteral("homeShell")) != nullptr; });
}

}  // namespace

class PageBackKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void escapeGoesBackFromEveryPushedPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        const std::pair<const char *, const char *> pages[] = {
            {"/recycle-bin", "recycle-bin-page"},
            {"/settings", "settings-page"},
            {"/changelog", "changelog-page"},
            {"/duty-roster", "duty-roster-page"},
            {"/share-in", "share-in-page"},
            {"/knowledge", "knowledge-page"},
            {"/stats", "stats_page"},
            {"/profile-view", "profile-view-page"},
        };
        for (const auto &[route, page] : pages)
            QTest::addRow("%s", route) << 1280 << QString::fromLatin1(route) << QString::fromLatin1(page);
        // On a narrow window a settings group opens as a page of its own.
        QTest::addRow("版本与更新, narrow")
            << 400 << QStringLiteral("settings/update/UpdatePage.qml") << QStringLiteral("update-page");
        QTest::addRow("/recycle-bin, narrow")
            << 400 << QStringLiteral("/recycle-bin") << QStringLiteral("recycle-bin-page");
    }

    void escapeGoesBackFromEveryPushedPage()
    {
        QFETCH(int, width);
        QFETCH(QString, route);
        QFETCH(QString, page);
        RecycleShareScene scene(width, 800);
        QVERIFY(loadSignedInApp(scene));
        // Escape on the home shell goes nowhere.
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        // The shell stays: a time in which a pop would have begun.
        QTest::qWait(50);
        QVERIFY(scene.item(QStringLiteral("homeShell")));

        AppNavigator *navigator = scene.container->shell().navigator();
        if (route.startsWith(QLatin1Char('/')))
            QVERIFY(navigator->push(route));
        else
            navigator->pushPage(pageUrl(route));
        QTRY_VERIFY(scene.item(page));
        QVERIFY(scene.waitNavigatorIdle());
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(page));
        QTRY_VERIFY(scene.item(QStringLiteral("homeShell")));
    }

    // Escape leaves the select mode of the narrow task list, as it empties the desktop's
    // multi-selection, also after a page pushed over the home shell has gone back; without a
    // selection it goes nowhere there.
    void escapeLeavesTheTaskListsSelection_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("rowKey");
        QTest::addRow("narrow") << 400 << QStringLiteral("tl-row-%1");
        QTest::addRow("desktop") << 1280 << QStringLiteral("desktop-row-%1");
    }

    void escapeLeavesTheTaskListsSelection()
    {
        QFETCH(int, width);
        QFETCH(QString, rowKey);
        RecycleShareScene scene(width, 800);
        const qint64 id = scene.addTask(QStringLiteral("报送材料"));
        QVERIFY(loadSignedInApp(scene));
        QTRY_VERIFY(scene.item(rowKey.arg(id)));
        const auto selected = [&] {
            return width > 420 ? DesktopState::of(*scene.container).selection.value().active()
                               : scene.item(QStringLiteral("sel-bar")) != nullptr;
        };
        const auto selectRow = [&] {
            QQuickItem *row = scene.item(rowKey.arg(id));
            QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
            QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::ControlModifier,
                              row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
            QTRY_VERIFY(selected());
        };

        selectRow();
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!selected());
        QVERIFY(scene.item(QStringLiteral("homeShell")));

        selectRow();
        QVERIFY(scene.container->shell().navigator()->push(QStringLiteral("/recycle-bin")));
        QTRY_VERIFY(scene.item(QStringLiteral("recycle-bin-page")));
        QVERIFY(scene.waitNavigatorIdle());
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("recycle-bin-page")));
        QVERIFY(scene.waitNavigatorIdle());
        QVERIFY(selected());
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!selected());
        QVERIFY(scene.item(QStringLiteral("homeShell")));
    }

    // The desktop's settings open their groups as dialogs; the recycle bin opened from the data
    // group is a page over the dialog.
    void escapeFromTheRecycleBinComesBackToItsSettingsDialog()
    {
        RecycleShareScene scene(1280, 800);
        QVERIFY(loadSignedInApp(scene));
        DesktopState::of(*scene.container).section.set(DesktopSection::profile);
        QTRY_VERIFY(scene.item(QStringLiteral("settings-group-data")));
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-recycle-bin-entry")));
        QVERIFY(scene.click(QStringLiteral("settings-recycle-bin-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("recycle-bin-page")));
        QVERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
        QVERIFY(scene.waitNavigatorIdle());

        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("recycle-bin-page")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-page-dialog-clip")));
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-page-dialog-clip")));
        QVERIFY(scene.item(QStringLiteral("homeShell")));
        QCOMPARE(DesktopState::of(*scene.container).section.value(), DesktopSection::profile);
    }

    // Widening the window from the phone layout leaves the pages the phone pushed (the
    // settings, a settings group page, the duty roster over it): the desktop shell shows
    // alone, with no Escape pressed. A page pushed on the desktop stays when the window
    // narrows and widens again.
    void wideningTheWindowLeavesThePhonesPages()
    {
        RecycleShareScene scene(400, 800);
        QVERIFY(loadSignedInApp(scene));
        const auto resize = [&scene](int width) {
            scene.window.resize(width, 800);
            scene.page()->setSize(QSizeF(width, 800));
        };
        AppNavigator *navigator = scene.container->shell().navigator();
        const auto pushed = [&](const QString &page) { return scene.waitShown(page) && scene.waitNavigatorIdle(); };
        QVERIFY(navigator->push(QStringLiteral("/settings")));
        QVERIFY(pushed(QStringLiteral("settings-page")));
        navigator->pushPage(pageUrl(QStringLiteral("settings/general/GeneralPage.qml")));
        QVERIFY(pushed(QStringLiteral("general-page")));
        QVERIFY(navigator->push(QStringLiteral("/duty-roster")));
        QVERIFY(pushed(QStringLiteral("duty-roster-page")));

        resize(1280);
        QVERIFY(scene.waitShown(QStringLiteral("desktopShellPlace")));
        QVERIFY(scene.waitNavigatorIdle());
        for (const char *page : {"duty-roster-page", "general-page", "settings-page"})
            QVERIFY2(!scene.item(QString::fromLatin1(page)), page);

        QVERIFY(navigator->push(QStringLiteral("/duty-roster")));
        QVERIFY(pushed(QStringLiteral("duty-roster-page")));
        resize(400);
        QVERIFY(scene.waitPolished());
        resize(1280);
        QVERIFY(scene.waitPolished());
        QVERIFY(scene.waitNavigatorIdle());
        QVERIFY(scene.item(QStringLiteral("duty-roster-page")));
    }
};

LEDRA_QTEST_MAIN(PageBackKeysTest)
#include "page_back_keys_test.moc"
