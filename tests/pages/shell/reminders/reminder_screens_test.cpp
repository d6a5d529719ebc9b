// The guest guide over the real home shell in both layouts, the due reminder card raised by
// the shell's own poll, and the Monday dialog: what they show, their buttons, where they lie
// among the pages and sheets of the whole application, and their gallery pictures.
#include "core/auth/auth_controller.h"
#include "core/db/settings_row.h"
#include "core/tasks/reminders.h"
#include "design_system/window_sheet.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/home/guest_guide_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "pages/shell/reminders/weekly_reminder_gate.h"
#include "pages/tasks/share/recycle_share_scene.h"
#include "support/qt_test_main.h"
#include "support/utf8_text.h"

#include <QSignalSpy>

namespace {

// Every item of that name in the window, shown or not.
int countNamedItems(QQuickItem *root, const QString &name)
{
    int count = root->objectName() == name ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += countNamedItems(child, name);
    return count;
}

// The open tasks due in the week of Monday 2 March 2026, and one due the week after.
void addWeeksTasks(RecycleShareScene &scene, const QDateTime &monday)
{
    const char *names[] = {"周例会材料准备", "报送月度统计表", "督办事项回头看"};
    for (int i = 0; i < 3; ++i) {
        TasksCompanion task = TasksCompanion::insert(u8(names[i]), TaskSource::other, monday.addDays(-7),
                                                     monday.addDays(i + 1), TaskStatus::progress, TaskPriority::mid);
        waitFor(scene.db.taskDao().insertTask(task));
    }
    TasksCompanion later = TasksCompanion::insert(u8("下周的事"), TaskSource::other, monday.addDays(-7),
                                                  monday.addDays(8), TaskStatus::progress, TaskPriority::mid);
    waitFor(scene.db.taskDao().insertTask(later));
}

}  // namespace

class ReminderScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void guestGuideStepsThroughItsHintsOverTheHomeShell_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("400 light") << 400 << false;
        QTest::newRow("1280 light") << 1280 << false;
        QTest::newRow("1280 dark") << 1280 << true;
    }

    void guestGuideStepsThroughItsHintsOverTheHomeShell()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        RecycleShareScene scene(width, 800, dark);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        scene.addTask(u8("整理三月督办台账"));
        QVERIFY(scene.load(QStringLiteral("shell/home/HomeShell.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("guest-guide-card-0")));
        QCOMPARE(scene.item(QStringLiteral("guest-guide-text"))->property("text").toString(),
                 u8("点 + 新建，记一件说一条"));
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(scene.shot(QStringLiteral("guest_guide_%1_%2.png").arg(width).arg(mode)));
        QVERIFY(scene.click(QStringLiteral("guest-guide-next")));
        QTRY_VERIFY(scene.item(QStringLiteral("guest-guide-card-1")));
        QVERIFY(scene.click(QStringLiteral("guest-guide-skip")));
        QTRY_VERIFY(!scene.item(QStringLiteral("guest-guide-card-1")));
        QCOMPARE(scene.prefs.getBool(GuestGuideState::kDonePreference), std::optional<bool>(true));
    }

    void theShellsPollRaisesTheDueCardAndSnoozeClosesIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("400 light") << 400 << false;
        QTest::newRow("1280 dark") << 1280 << true;
    }

    void theShellsPollRaisesTheDueCardAndSnoozeClosesIt()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        RecycleShareScene scene(width, 800, dark);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        const QDateTime now = RecycleShareScene::kNow;
        for (const char *name : {"提交季度安全生产报表", "会议纪要签发", "更新值班通讯录"}) {
            TasksCompanion task = TasksCompanion::insert(u8(name), TaskSource::other, now, now.addSecs(30),
                                                         TaskStatus::progress, TaskPriority::mid);
            waitFor(scene.db.taskDao().insertTask(task));
        }
        QVERIFY(scene.load(QStringLiteral("shell/home/HomeShell.qml")));
        QTRY_VERIFY(scene.container->tasks().tasksProvider().hasValue());
        // The shell's first check has read the snoozes.
        settle(scene.db);
        scene.clock.advanceMillis(60'000);
        scene.timers.advance(60'000);
        QTRY_VERIFY(scene.item(QStringLiteral("due-reminder-card")));
        QCOMPARE(scene.item(QStringLiteral("due-reminder-count"))->property("text").toString(), u8("3 项"));
        // It lies over the pages' text: opaque.
        QQuickItem *surface = findItem(scene.item(QStringLiteral("due-reminder-card")), QStringLiteral("glassSurface"));
        QVERIFY(surface);
        QCOMPARE(surface->property("color").value<QColor>().alpha(), 255);
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(scene.shot(QStringLiteral("due_reminder_%1_%2.png").arg(width).arg(mode)));
        QVERIFY(scene.click(QStringLiteral("due-reminder-snooze")));
        QTRY_VERIFY(!scene.item(QStringLiteral("due-reminder-card")));
        QVERIFY(waitFor(scene.db.run([](SqlConnection &c) {
                    return readSettingValue(c, QString::fromLatin1(kReminderSnoozeSettingKey));
                })).has_value());
    }

    void weeklyDialogGallery()
    {
        RecycleShareScene scene(400, 800);
        const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0));
        scene.clock.setNow(monday);
        const char *names[] = {"周例会材料准备", "报送月度统计表",   "督办事项回头看", "车辆年检",
                               "值班表更新",     "安全检查整改回复", "档案移交"};
        for (int i = 0; i < 7; ++i) {
            TasksCompanion task =
                TasksCompanion::insert(u8(names[i]), TaskSource::other, monday, monday.addSecs(3600 * 20 * i),
                                       TaskStatus::progress, TaskPriority::mid);
            waitFor(scene.db.taskDao().insertTask(task));
        }
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        WeeklyReminderGate gate;
        gate.setQuietUnderTest(false);
        gate.setHost(scene.page());
        QSignalSpy asked(&gate, &WeeklyReminderGate::dialogRequested);
        gate.attach(*scene.container);
        QTRY_COMPARE(asked.count(), 1);
        QVERIFY(gate.dialog());
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-reminder-more")));
        QCOMPARE(scene.item(QStringLiteral("weekly-reminder-more"))->property("text").toString(), u8("…还有 2 件"));
        QVERIFY(scene.shot(QStringLiteral("weekly_reminder_400_light.png")));
        // "看全部" turns the open shell to its tasks; it pushes no second home shell.
        TabIndexNotifier::of(*scene.container).setIndex(3);
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("weekly-reminder-all")));
        QTRY_COMPARE(TabIndexNotifier::of(*scene.container).index(), 0);
        QCOMPARE(pushes.count(), 0);
        QVERIFY(!gate.firing());
    }

    void aSignInRunsTheMondayCheckAndTheDialogLiesOverPagesPushedLater_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 400;
        QTest::newRow("desktop") << 1280;
    }

    void aSignInRunsTheMondayCheckAndTheDialogLiesOverPagesPushedLater()
    {
        QFETCH(int, width);
        RecycleShareScene scene(width, 800);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0));
        scene.clock.setNow(monday);
        addWeeksTasks(scene, monday);
        QVERIFY(scene.load(QStringLiteral("shell/boot/LedraApp.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("loginPage")));
        QQuickItem *authGate = scene.item(QStringLiteral("authGate"));
        QVERIFY(authGate);
        auto *gate = authGate->findChild<WeeklyReminderGate *>();
        QVERIFY(gate);
        gate->setQuietUnderTest(false);
        // No dialog comes: a time in which it would be made.
        QTest::qWait(50);
        QVERIFY2(!scene.item(QStringLiteral("weekly-reminder-dialog")), "nobody is signed in yet");

        // The guest entry brings the home shell, and with it the check.
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-reminder-dialog")));
        QCOMPARE(scene.item(QStringLiteral("weekly-reminder-lead"))->property("text").toString(),
                 u8("新的一周，本周有 3 件事到期："));
        QCOMPARE(scene.item(QStringLiteral("weekly-reminder-layer"))->parentItem(), scene.window.contentItem());
        QCOMPARE(scene.prefs.getString(QString::fromLatin1(kWeeklyReminderLastWeekPreference)),
                 std::optional<QString>(QStringLiteral("2026-W10")));
        QVERIFY(scene.click(QStringLiteral("weekly-reminder-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("weekly-reminder-layer")));

        // Another part of the shell, a page pushed over it, and a return to the foreground in
        // a week not yet served: the dialog shows over the page and takes the taps.
        TabIndexNotifier::of(*scene.container).setIndex(3);
        DesktopState::of(*scene.container).section.set(DesktopSection::calendar);
        QVERIFY(scene.container->shell().navigator()->push(QStringLiteral("/settings")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-page")));
        QVERIFY(scene.waitNavigatorIdle());
        scene.prefs.remove(QString::fromLatin1(kWeeklyReminderLastWeekPreference));
        gate->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-reminder-dialog")));
        QVERIFY(scene.shot(QStringLiteral("weekly_reminder_over_page_%1.png").arg(width)));
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("weekly-reminder-all")));
        QTRY_VERIFY(!scene.item(QStringLiteral("weekly-reminder-layer")));
        QCOMPARE(pushes.count(), 0);
        QCOMPARE(countNamedItems(scene.window.contentItem(), QStringLiteral("homeShell")), 1);
        QCOMPARE(TabIndexNotifier::of(*scene.container).index(), 0);
        QCOMPARE(DesktopState::of(*scene.container).section.value(), DesktopSection::workbench);

        // Back from the page, the shell shows its tasks; one check a week still holds.
        scene.container->shell().navigator()->pop();
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-page")));
        QTRY_VERIFY(scene.item(width > 420 ? QStringLiteral("mid-column") : QStringLiteral("tasksPage")));
        gate->applicationStateChanged(Qt::ApplicationActive);
        // No second dialog comes: a time in which it would be made.
        QTest::qWait(100);
        QVERIFY(!scene.item(QStringLiteral("weekly-reminder-layer")));
    }

    void theDueCardOpensAboveAnOpenSheetAndLeavesItAsTyped()
    {
        RecycleShareScene scene(400, 800);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        const QDateTime now = RecycleShareScene::kNow;
        TasksCompanion task = TasksCompanion::insert(u8("提交季度安全生产报表"), TaskSource::other, now,
                                                     now.addSecs(30), TaskStatus::progress, TaskPriority::mid);
        waitFor(scene.db.taskDao().insertTask(task));
        QVERIFY(scene.load(QStringLiteral("shell/home/HomeShell.qml")));
        QTRY_VERIFY(scene.container->tasks().tasksProvider().hasValue());
        QTRY_VERIFY(scene.item(QStringLiteral("home-new-task")));
        QVERIFY(scene.click(QStringLiteral("home-new-task")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
        QQuickItem *sheet = scene.item(QStringLiteral("task-edit-sheet"));

        scene.clock.advanceMillis(60'000);
        scene.timers.advance(60'000);
        QTRY_VERIFY(scene.item(QStringLiteral("due-reminder-card")));
        QQuickItem *layer = scene.item(QStringLiteral("due-reminder-layer"));
        QCOMPARE(layer->parentItem(), scene.window.contentItem());
        QCOMPARE(layer->z(), kWindowAlertZ);
        QVERIFY(scene.shot(QStringLiteral("due_reminder_over_sheet_400.png")));
        // The tap lands on the card, not on the sheet under it.
        QVERIFY(scene.click(QStringLiteral("due-reminder-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("due-reminder-layer")));
        QCOMPARE(scene.item(QStringLiteral("task-edit-sheet")), sheet);
    }

    void theGuestGuideCardKeepsPressesFromTheShellBelowButStillSwipes_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 400;
        QTest::newRow("desktop") << 1280;
    }

    void theGuestGuideCardKeepsPressesFromTheShellBelowButStillSwipes()
    {
        QFETCH(int, width);
        RecycleShareScene scene(width, 800);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        scene.addTask(u8("整理三月督办台账"));
        QVERIFY(scene.load(QStringLiteral("shell/home/HomeShell.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("guest-guide-card-0")));
        QQuickItem *card = scene.item(QStringLiteral("guest-guide-card-0"));
        QVERIFY(scene.waitUntil([card] { return card->property("slideOffset").toReal() == 0; }));
        QVERIFY(scene.waitStill());  // the card has slid into place
        // A press on the card's text (no control of its own) is the card's.
        QQuickItem *text = scene.item(QStringLiteral("guest-guide-text"));
        const QPoint onText = text->mapToScene(QPointF(8, text->height() / 2)).toPoint();
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, onText);
        QQuickItem *area = scene.item(QStringLiteral("guest-guide-card-area"));
        QVERIFY(area);
        QVERIFY2(area->property("pressed").toBool(), "the press went through the card");
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, onText);
        // The card stays: a time in which a tap would have dismissed it.
        QTest::qWait(50);
        QVERIFY(scene.item(QStringLiteral("guest-guide-card-0")));

        // A swipe across the card goes on to the next hint, which slides in afresh from above.
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, onText);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&scene.window, onText + QPoint(step * 8, 0));
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, onText + QPoint(80, 0));
        // Still on the turn of the event loop that began the slide: the card is drawn far above
        // its place, and what takes its presses lies where it is drawn, there and once in place.
        QCOMPARE(card->objectName(), QStringLiteral("guest-guide-card-1"));
        QVERIFY(card->property("slideOffset").toReal() < -100);
        const auto sceneRectOf = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QCOMPARE(sceneRectOf(area), sceneRectOf(card));
        QVERIFY(scene.waitUntil([card] { return card->property("slideOffset").toReal() == 0; }));
        QCOMPARE(sceneRectOf(area), sceneRectOf(card));
        QCOMPARE(card->objectName(), QStringLiteral("guest-guide-card-1"));
    }
};

LEDRA_QTEST_MAIN(ReminderScreensTest)
#include "reminder_screens_test.moc"
