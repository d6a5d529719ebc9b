// The guest guide over the real home shell in both layouts, the due reminder card raised by
// the shell's own poll, and the Monday dialog: what they show, their buttons, and their
// gallery pictures.
#include "core/auth/auth_controller.h"
#include "core/db/settings_row.h"
#include "core/tasks/reminders.h"
#include "pages/shell/guest_guide_state.h"
#include "pages/shell/weekly_reminder_gate.h"
#include "pages/tasks/share/recycle_share_scene.h"
#include "support/qt_test_main.h"
#include "support/utf8_text.h"

#include <QSignalSpy>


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
        waitFor(scene.container->authStateProvider()->enterAsGuest());
        scene.addTask(u8("整理三月督办台账"));
        QVERIFY(scene.load(QStringLiteral("shell/HomeShell.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("guest-guide-card-0")));
        QCOMPARE(scene.item(QStringLiteral("guest-guide-text"))->property("text").toString(), u8("点 + 新建，记一件说一条"));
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
        waitFor(scene.container->authStateProvider()->enterAsGuest());
        const QDateTime now = RecycleShareScene::kNow;
        for (const char *name : {"提交季度安全生产报表", "会议纪要签发", "更新值班通讯录"}) {
            TasksCompanion task = TasksCompanion::insert(u8(name), TaskSource::other, now, now.addSecs(30),
                                                         TaskStatus::progress, TaskPriority::mid);
            waitFor(scene.db.taskDao().insertTask(task));
        }
        QVERIFY(scene.load(QStringLiteral("shell/HomeShell.qml")));
        QTRY_VERIFY(scene.container->tasksProvider().hasValue());
        QTest::qWait(100);
        scene.clock.advanceMillis(60'000);
        scene.timers.advance(60'000);
        QTRY_VERIFY(scene.item(QStringLiteral("due-reminder-card")));
        QCOMPARE(scene.item(QStringLiteral("due-reminder-count"))->property("text").toString(), u8("3 项"));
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
        const char *names[] = {"周例会材料准备", "报送月度统计表", "督办事项回头看", "车辆年检", "值班表更新",
                               "安全检查整改回复", "档案移交"};
        for (int i = 0; i < 7; ++i) {
            TasksCompanion task = TasksCompanion::insert(u8(names[i]), TaskSource::other, monday,
                                                         monday.addSecs(3600 * 20 * i), TaskStatus::progress,
                                                         TaskPriority::mid);
            waitFor(scene.db.taskDao().insertTask(task));
        }
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        WeeklyReminderGate gate;
        gate.setQuietUnderTest(false);
        QSignalSpy asked(&gate, &WeeklyReminderGate::dialogRequested);
        gate.attach(*scene.container);
        QTRY_COMPARE(asked.count(), 1);
        QQmlComponent component(&scene.engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/WeeklyReminderDialog.qml")));
        auto *dialog = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("gate"), QVariant::fromValue(&gate)}}));
        QVERIFY(dialog);
        // Made as the gate's view makes it: owned by the script, which destroys it on closing.
        QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
        dialog->setParentItem(scene.page());
        dialog->setSize(scene.page()->size());
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-reminder-more")));
        QCOMPARE(scene.item(QStringLiteral("weekly-reminder-more"))->property("text").toString(), u8("…还有 2 件"));
        QVERIFY(scene.shot(QStringLiteral("weekly_reminder_400_light.png")));
        QSignalSpy pushes(scene.container->navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("weekly-reminder-all")));
        QTRY_COMPARE(pushes.count(), 1);
    }
};

LEDRA_QTEST_MAIN(ReminderScreensTest)
#include "reminder_screens_test.moc"
