// Drives the real task tab over a provider container on a temporary database: tasks made
// through TaskDao show in their groups, and the row actions, the postpone sheet and the
// selection bar write through to the database. Also renders the tab for the gallery.
#include "core/calendar/duty_roster_store.h"
#include "core/db/task_dao.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace {

// Wednesday morning.
const QDateTime kTasksNow(QDate(2024, 5, 15), QTime(10, 0));

// The database, the container and one window with the task tab in it.
class TasksScene : public ScreenScene
{
public:
    TasksScene(int width, int height, bool dark = false) : ScreenScene(width, height, dark, kTasksNow)
    {
        makeContainer();
    }

    bool load(const QString &page = QStringLiteral("pages/tasks/list/TasksPage.qml"))
    {
        return ScreenScene::load(page);
    }

    qint64 addTask(const QString &name, const QDateTime &deadline, TaskStatus status = TaskStatus::progress)
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kTasksNow, deadline, status, TaskPriority::mid);
        task.createdAt = kTasksNow;
        return waitFor(db.taskDao().insertTask(task));
    }

    Task task(qint64 id) { return *waitFor(db.taskDao().getById(id)); }

    // Clicks the target where it is laid out: a sheet that has just opened places its rows
    // (Column, Row) only before its next frame, and a click aimed at a row before then lands
    // where the row will not be (often on the last row stacked in the same place).
    // A right click opens a row's radial menu: the menu of an earlier one goes first, so that
    // its sectors, fading out, are not taken for the new menu's.
    void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(target);
        const QPointer<QQuickItem> guard(target);
        if (button == Qt::RightButton)
            QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("radialMenuHost")));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        QVERIFY2(guard, "the item went before it could be clicked");
        const QPointF center = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, button, Qt::NoModifier, center.toPoint());
    }

    // The id-th row's group: the name of the timeline group that holds it (each line of the
    // timeline is named after its group).
    QString groupOf(qint64 id) const
    {
        const QString group = QStringLiteral("tl-group-");
        for (QQuickItem *at = item(QStringLiteral("tl-row-%1").arg(id)); at; at = at->parentItem()) {
            if (at->objectName().startsWith(group))
                return at->objectName().mid(group.size());
        }
        return QString();
    }
};

// A task due in two days at 17:00, its radial menu open on the narrow page.
qint64 openMenuOnTaskDueInTwoDays(TasksScene &scene)
{
    const qint64 id = scene.addTask(QStringLiteral("报送材料"), QDateTime(kTasksNow.date().addDays(2), QTime(17, 0)));
    if (!scene.load())
        return 0;
    if (!QTest::qWaitFor([&] { return scene.item(QStringLiteral("tl-row-%1").arg(id)) != nullptr; }))
        return 0;
    scene.click(scene.item(QStringLiteral("tl-row-%1").arg(id)), Qt::RightButton);
    if (!scene.waitShown(QStringLiteral("radial-item-postpone")) || !scene.waitStill())
        return 0;
    return id;
}

}  // namespace

class TasksPageTest : public QObject
{
    Q_OBJECT

private slots:
    void tasksShowInTheirGroupsAndTheTodayBarCountsThem()
    {
        TasksScene scene(400, 860);
        const qint64 overdue = scene.addTask(QStringLiteral("报送材料"), kTasksNow.addDays(-1));
        const qint64 today = scene.addTask(QStringLiteral("会议纪要"), QDateTime(kTasksNow.date(), QTime(23, 59, 59)));
        const qint64 later = scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(3));
        QVERIFY(scene.load());

        QTRY_COMPARE(scene.groupOf(overdue), QStringLiteral("overdue"));
        QCOMPARE(scene.groupOf(today), QStringLiteral("today"));
        QCOMPARE(scene.groupOf(later), QStringLiteral("later"));
        QCOMPARE(scene.item(QStringLiteral("tl-title-%1").arg(later))->property("text").toString(),
                 QStringLiteral("汛期检查"));
        QCOMPARE(scene.item(QStringLiteral("home-today-date"))->property("text").toString(),
                 QStringLiteral("今天 · 5月15日 星期三"));
        QTRY_COMPARE(scene.item(QStringLiteral("home-today-count"))->property("text").toString(),
                     QStringLiteral("今日待办 2 件· 超期1"));
        QCOMPARE(scene.item(QStringLiteral("tasks-section-count"))->property("text").toString(),
                 QStringLiteral("3 条"));

        // The duty strip stands over the list once the roster has people.
        QVERIFY(!scene.item(QStringLiteral("home-duty-bar")));
        QVERIFY(!scene.container->calendar().dutyRosterProvider().addMember(QStringLiteral("张三"), false));
        QTRY_VERIFY(scene.item(QStringLiteral("home-duty-bar")));
    }

    // The tab's top is the shared compact top bar: the brand mark, "工作台" at 15 and the
    // search and add buttons; the add button opens the quick-entry form.
    void theTopBarShowsTheBrandTheTitleAndOpensTheQuickForm()
    {
        TasksScene scene(400, 860);
        QVERIFY(scene.load());
        QQuickItem *bar = scene.item(QStringLiteral("tasks-top-bar"));
        QVERIFY(bar);
        QVERIFY(findShownItem(bar, QStringLiteral("brandMarkBox")));
        QQuickItem *title = findShownItem(bar, QStringLiteral("topbar-title"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("工作台"));
        QCOMPARE(title->property("font").value<QFont>().pixelSize(), 15);
        QCOMPARE(title->property("font").value<QFont>().weight(), QFont::ExtraBold);
        QVERIFY(!findShownItem(bar, QStringLiteral("topbar-subtitle")));
        QVERIFY(!findShownItem(bar, QStringLiteral("topbar_close_btn")));
        QVERIFY(findShownItem(bar, QStringLiteral("topbar-search-btn")));

        scene.click(findShownItem(bar, QStringLiteral("topbar-plus-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
    }

    void completingFromTheMenuMovesTheRowAndUndoBringsItBack()
    {
        TasksScene scene(400, 860);
        const qint64 id = scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(3));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.groupOf(id), QStringLiteral("later"));

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(id)), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-done")));
        scene.click(scene.item(QStringLiteral("radial-item-done")));
        QTRY_COMPARE(scene.groupOf(id), QStringLiteral("done"));
        QCOMPARE(scene.task(id).status(), TaskStatus::done);
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已办结"));

        scene.click(scene.item(QStringLiteral("toastAction")));
        QTRY_COMPARE(scene.task(id).status(), TaskStatus::progress);
        QTRY_COMPARE(scene.groupOf(id), QStringLiteral("later"));
    }

    // The page came up in the morning; the postponement happens in the afternoon and carries
    // that moment, not the page's morning "now".
    void postponingByOneDayMovesTheDeadline()
    {
        TasksScene scene(400, 860);
        const qint64 id = openMenuOnTaskDueInTwoDays(scene);
        QVERIFY(id);
        QDir().mkpath(screensDir());
        QVERIFY(scene.window.grabWindow().save(screensDir() + QStringLiteral("/radial_menu_400_light.png")));
        const QDateTime afternoon(kTasksNow.date(), QTime(15, 42, 7));
        scene.clock.setNow(afternoon);
        scene.click(scene.item(QStringLiteral("radial-item-postpone")));
        QTRY_VERIFY(scene.item(QStringLiteral("postpone-1")));
        scene.click(scene.item(QStringLiteral("postpone-1")));
        QTRY_COMPARE(scene.task(id).deadline(), QDateTime(kTasksNow.date().addDays(3), QTime(17, 0)));
        QCOMPARE(scene.task(id).updatedAt(), afternoon);
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已延期至 5月18日 17:00"));
    }

    void postponingToACustomDayUsesTheCalendarPick()
    {
        TasksScene scene(400, 860);
        const qint64 id = openMenuOnTaskDueInTwoDays(scene);
        QVERIFY(id);
        scene.click(scene.item(QStringLiteral("radial-item-postpone")));
        QTRY_VERIFY(scene.item(QStringLiteral("postpone-custom")));
        scene.click(scene.item(QStringLiteral("postpone-custom")));
        QTRY_VERIFY(scene.item(QStringLiteral("ccp-panel")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("ccp-day-20")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("ccp-ok")));
        QTRY_COMPARE(scene.task(id).deadline(), QDateTime(QDate(2024, 5, 20), QTime(17, 0)));
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已延期至 5月20日 17:00"));
        QTRY_VERIFY(!scene.item(QStringLiteral("calendar-card-picker")));
    }

    // In December "自定义" goes on to next year: the month arrow crosses the year's end and the
    // task is postponed to that day of next year, at its own time.
    void postponingToACustomDayOfNextYearKeepsThatYear()
    {
        TasksScene scene(400, 860);
        scene.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        const qint64 id = scene.addTask(QStringLiteral("年终盘点"), QDateTime(QDate(2026, 12, 18), QTime(17, 0)));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(id)));
        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(id)), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-postpone")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("radial-item-postpone")));
        QTRY_VERIFY(scene.item(QStringLiteral("postpone-custom")));
        scene.click(scene.item(QStringLiteral("postpone-custom")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("12月18日 周五"));
        scene.click(scene.item(QStringLiteral("ccp-next-month")));
        QTRY_VERIFY(scene.item(QStringLiteral("m2027-0")));
        QVERIFY(scene.waitPickerMonth(2027, 0));  // the month grids' slide, December's grid gone
        scene.click(scene.item(QStringLiteral("ccp-day-8")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("2027年1月8日 周五"));
        scene.click(scene.item(QStringLiteral("ccp-ok")));
        QTRY_COMPARE(scene.task(id).deadline(), QDateTime(QDate(2027, 1, 8), QTime(17, 0)));
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已延期至 2027年1月8日 17:00"));
    }

    void threeSelectedTasksAreCompletedTogether()
    {
        TasksScene scene(400, 860);
        QList<qint64> ids;
        for (int day = 1; day <= 4; ++day)
            ids << scene.addTask(QStringLiteral("任务 %1").arg(day), kTasksNow.addDays(day));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(ids[0])));

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(ids[0])), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-select")));
        scene.click(scene.item(QStringLiteral("radial-item-select")));
        QTRY_VERIFY(scene.item(QStringLiteral("sel-bar")));
        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(ids[1])));
        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(ids[2])));
        QTRY_COMPARE(scene.item(QStringLiteral("sel-bar-count"))->property("text").toString(),
                     QStringLiteral("已选 3 项"));

        scene.click(scene.item(QStringLiteral("sel-bar-done")));
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(scene.task(ids[i]).status(), TaskStatus::done);
        QCOMPARE(scene.task(ids[3]).status(), TaskStatus::progress);
        QCOMPARE(scene.task(ids[0]).completedAt(), scene.task(ids[2]).completedAt());
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已办结 3 条"));
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));
    }

    // On the narrow tab a mouse works the selection as on the desktop: Ctrl toggles a row
    // into select mode, Shift takes the run from the anchor, and a click on the list's empty
    // space leaves select mode.
    void aMouseSelectsWithCtrlAndShiftAndABlankClickLeavesSelectMode()
    {
        TasksScene scene(400, 860);
        QList<qint64> ids;
        for (int day = 1; day <= 4; ++day)
            ids << scene.addTask(QStringLiteral("任务 %1").arg(day), kTasksNow.addDays(day));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(ids[3])));
        QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
        const auto clickRow = [&scene](qint64 id, Qt::KeyboardModifiers keys) {
            QQuickItem *row = scene.item(QStringLiteral("tl-row-%1").arg(id));
            QTest::mouseClick(&scene.window, Qt::LeftButton, keys,
                              row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        };
        const auto selectedText = [&scene] { return scene.text(QStringLiteral("sel-bar-count")); };
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);

        clickRow(ids[0], Qt::ControlModifier);
        QTRY_COMPARE(selectedText(), QStringLiteral("已选 1 项"));
        clickRow(ids[2], Qt::ShiftModifier);
        QTRY_COMPARE(selectedText(), QStringLiteral("已选 3 项"));
        clickRow(ids[1], Qt::ControlModifier);
        QTRY_COMPARE(selectedText(), QStringLiteral("已选 2 项"));
        // A plain click while rows are selected toggles too, and opens nothing.
        clickRow(ids[3], Qt::NoModifier);
        QTRY_COMPARE(selectedText(), QStringLiteral("已选 3 项"));
        QCOMPARE(pushes.size(), 0);

        // Between the header's controls is not the list's empty space.
        QQuickItem *title = scene.item(QStringLiteral("tasks-top-bar"));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          title->mapToScene(QPointF(title->width() / 2, title->height() + 3)).toPoint());
        // The selection stays: a time in which a click on the list would have cleared it.
        QTest::qWait(50);
        QCOMPARE(selectedText(), QStringLiteral("已选 3 项"));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(200, 845));
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));
        QCOMPARE(pushes.size(), 0);
        for (qint64 id : ids)
            QCOMPARE(scene.task(id).status(), TaskStatus::progress);
    }

    // Escape leaves select mode, whether it was entered from the radial menu or by a Ctrl
    // click; without select mode the key goes on (to the window's back action).
    void escapeLeavesSelectModeAndOtherwiseGoesOn()
    {
        TasksScene scene(400, 860);
        QList<qint64> ids;
        for (int day = 1; day <= 2; ++day)
            ids << scene.addTask(QStringLiteral("任务 %1").arg(day), kTasksNow.addDays(day));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(ids[1])));
        const auto pressEscape = [&scene] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&scene.window, &press);
            return press.isAccepted();
        };

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(ids[0])), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-select")));
        scene.click(scene.item(QStringLiteral("radial-item-select")));
        QTRY_VERIFY(scene.item(QStringLiteral("sel-bar")));
        QVERIFY(pressEscape());
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));

        QQuickItem *row = scene.item(QStringLiteral("tl-row-%1").arg(ids[1]));
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::ControlModifier,
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_COMPARE(scene.text(QStringLiteral("sel-bar-count")), QStringLiteral("已选 1 项"));
        QVERIFY(pressEscape());
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));

        QVERIFY(!pressEscape());
        for (qint64 id : ids)
            QCOMPARE(scene.task(id).status(), TaskStatus::progress);
    }

    void searchFindsTasksByKeywordAndDeletingOneAsksFirst()
    {
        TasksScene scene(400, 860);
        const qint64 flood = scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(3));
        scene.addTask(QStringLiteral("报送材料"), kTasksNow.addDays(1));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(flood)));

        scene.click(scene.item(QStringLiteral("topbar-search-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("global-search-field")));
        QTRY_COMPARE(scene.item(QStringLiteral("global-search-count"))->property("text").toString(),
                     QStringLiteral("2 项"));
        scene.item(QStringLiteral("global-search-field"))->setProperty("text", QStringLiteral(" 汛期 "));
        QTRY_COMPARE(scene.item(QStringLiteral("global-search-count"))->property("text").toString(),
                     QStringLiteral("1 项"));
        QVERIFY(scene.item(QStringLiteral("global-search-task-%1").arg(flood)));
        QDir().mkpath(screensDir());
        QVERIFY(scene.window.grabWindow().save(screensDir() + QStringLiteral("/global_search_400_light.png")));
        scene.click(scene.item(QStringLiteral("sheetBarrier")));
        QTRY_VERIFY(!scene.item(QStringLiteral("global-search-field")));

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(flood)), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-delete")));
        scene.click(scene.item(QStringLiteral("radial-item-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("batch-delete-ok")));
        QCOMPARE(scene.item(QStringLiteral("batch-delete-text"))->property("text").toString(),
                 QStringLiteral("删除后进入回收站，30 天内可恢复。确定删除这项任务？"));
        scene.click(scene.item(QStringLiteral("batch-delete-cancel")));
        QTRY_VERIFY(!scene.item(QStringLiteral("batch-delete-ok")));
        QVERIFY(!scene.task(flood).deletedAt());

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(flood)), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-delete")));
        scene.click(scene.item(QStringLiteral("radial-item-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("batch-delete-ok")));
        scene.click(scene.item(QStringLiteral("batch-delete-ok")));
        QTRY_VERIFY(scene.task(flood).deletedAt());
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已移入回收站"));
        scene.click(scene.item(QStringLiteral("toastAction")));
        QTRY_VERIFY(!scene.task(flood).deletedAt());
    }

    void aRowTapAndASearchResultOpenTheTaskAlsoWhileRowsAreSelected()
    {
        TasksScene scene(400, 860);
        const qint64 flood = scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(3));
        const qint64 report = scene.addTask(QStringLiteral("报送材料"), kTasksNow.addDays(1));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(flood)));
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        auto openedTask = [&](int push) {
            const QList<QVariant> arguments = pushes.at(push);
            if (!arguments.at(0).toUrl().toString().endsWith(QStringLiteral("/TaskDetailPage.qml")))
                return qint64(-1);
            return arguments.at(1).toMap().value(QStringLiteral("taskId")).toLongLong();
        };

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(flood)));
        QTRY_COMPARE(pushes.count(), 1);
        QCOMPARE(openedTask(0), flood);

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(report)), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-select")));
        scene.click(scene.item(QStringLiteral("radial-item-select")));
        QTRY_VERIFY(scene.item(QStringLiteral("sel-bar")));
        scene.click(scene.item(QStringLiteral("topbar-search-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("global-search-field")));
        scene.item(QStringLiteral("global-search-field"))->setProperty("text", QStringLiteral("汛期"));
        QTRY_VERIFY(scene.item(QStringLiteral("global-search-task-%1").arg(flood)));
        scene.click(scene.item(QStringLiteral("global-search-task-%1").arg(flood)));
        QTRY_COMPARE(pushes.count(), 2);
        QCOMPARE(openedTask(1), flood);
        QCOMPARE(scene.item(QStringLiteral("sel-bar-count"))->property("text").toString(), QStringLiteral("已选 1 项"));
    }

    void aFileResultOfTheSearchOpensItsPreview()
    {
        TasksScene scene(400, 860);
        scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(3));
        AttachmentsCompanion file = AttachmentsCompanion::insert(QStringLiteral("汛期预案.pdf"), QString());
        const qint64 fileId = waitFor(scene.db.taskDao().insertAttachment(file));
        QVERIFY(scene.load());
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        scene.click(scene.item(QStringLiteral("topbar-search-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("global-search-field")));
        scene.item(QStringLiteral("global-search-field"))->setProperty("text", QStringLiteral("预案"));
        QTRY_VERIFY(scene.item(QStringLiteral("global-search-file-%1").arg(fileId)));
        scene.click(scene.item(QStringLiteral("global-search-file-%1").arg(fileId)));
        QTRY_COMPARE(pushes.count(), 1);
        QVERIFY(pushes.at(0).at(0).toUrl().toString().endsWith(QStringLiteral("/AttachmentPreviewPage.qml")));
        QCOMPARE(pushes.at(0).at(1).toMap().value(QStringLiteral("attachmentId")).toLongLong(), fileId);
        QTRY_VERIFY(!scene.item(QStringLiteral("global-search-field")));
    }

    // Tasks and files under their labels: each label heads the first row of its section only,
    // with its count, and stays so while the rows are reused for the results of other queries.
    void theSearchHeadsTasksAndFilesWithTheirLabelsAsTheQueryChanges()
    {
        TasksScene scene(400, 860);
        const QList<qint64> tasks{scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(-2), TaskStatus::overdue),
                                  scene.addTask(QStringLiteral("汛期值班表"), kTasksNow.addDays(3)),
                                  scene.addTask(QStringLiteral("汛期总结"), kTasksNow.addDays(-5), TaskStatus::done)};
        QList<qint64> files;
        for (const QString &name : {QStringLiteral("汛期预案.pdf"), QStringLiteral("汛期照片.jpg")}) {
            AttachmentsCompanion file = AttachmentsCompanion::insert(name, QString());
            file.isImage = name.endsWith(QLatin1String(".jpg"));
            files << waitFor(scene.db.taskDao().insertAttachment(file));
        }
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("topbar-search-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("global-search-field")));

        // Every shown item of that name.
        const auto shownNamed = [&scene](const QString &name) {
            QList<QQuickItem *> found;
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                if (!item->isVisible())
                    return;
                if (item->objectName() == name)
                    found << item;
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            walk(scene.window.contentItem());
            return found;
        };
        const auto top = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); };
        const auto bottom = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
        const auto checkLabels = [&](const QList<qint64> &wantTasks, const QList<qint64> &wantFiles) {
            QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
            const QList<QQuickItem *> taskLabels = shownNamed(QStringLiteral("global-search-section-tasks"));
            const QList<QQuickItem *> fileLabels = shownNamed(QStringLiteral("global-search-section-cabinet"));
            QCOMPARE(taskLabels.size(), wantTasks.isEmpty() ? 0 : 1);
            QCOMPARE(fileLabels.size(), wantFiles.isEmpty() ? 0 : 1);
            // The rows of each section by their place on screen: the label sits right over
            // the first, and the files come after every task.
            const auto rowsOf = [&scene](const QString &prefix, const QList<qint64> &ids) {
                QList<QQuickItem *> rows;
                for (qint64 id : ids)
                    rows << scene.item(prefix + QString::number(id));
                return rows;
            };
            const auto byTop = [&top](QList<QQuickItem *> rows) {
                std::sort(rows.begin(), rows.end(), [&top](QQuickItem *a, QQuickItem *b) { return top(a) < top(b); });
                return rows;
            };
            const QList<QQuickItem *> taskRows = byTop(rowsOf(QStringLiteral("global-search-task-"), wantTasks));
            const QList<QQuickItem *> fileRows = byTop(rowsOf(QStringLiteral("global-search-file-"), wantFiles));
            QVERIFY(!taskRows.contains(nullptr));
            QVERIFY(!fileRows.contains(nullptr));
            if (!taskRows.isEmpty())
                QCOMPARE(bottom(taskLabels.front()), top(taskRows.front()));
            if (!fileRows.isEmpty()) {
                QCOMPARE(bottom(fileLabels.front()), top(fileRows.front()));
                if (!taskRows.isEmpty())
                    QCOMPARE(top(fileLabels.front()), bottom(taskRows.back()));
            }
            if (!wantFiles.isEmpty()) {
                const QStringList texts = [&] {
                    QStringList out;
                    for (QQuickItem *child : fileLabels.front()->childItems())
                        out << child->property("text").toString();
                    return out;
                }();
                QCOMPARE(texts, (QStringList{QStringLiteral("文件柜"), QString::number(wantFiles.size())}));
            }
        };

        // Types the query and waits for its results: the count, and each wanted row shown.
        const auto search = [&scene](const QString &query, const QList<qint64> &wantTasks,
                                     const QList<qint64> &wantFiles) {
            scene.item(QStringLiteral("global-search-field"))->setProperty("text", query);
            const QString count = QStringLiteral("%1 项").arg(wantTasks.size() + wantFiles.size());
            QTRY_COMPARE(scene.text(QStringLiteral("global-search-count")), count);
            for (qint64 id : wantTasks)
                QTRY_VERIFY(scene.item(QStringLiteral("global-search-task-%1").arg(id)));
            for (qint64 id : wantFiles)
                QTRY_VERIFY(scene.item(QStringLiteral("global-search-file-%1").arg(id)));
        };
        search(QStringLiteral("汛期"), tasks, files);
        checkLabels(tasks, files);
        QDir().mkpath(screensDir());
        QVERIFY(scene.window.grabWindow().save(screensDir() + QStringLiteral("/global_search_mixed_400_light.png")));

        search(QStringLiteral("照片"), {}, {files[1]});
        checkLabels({}, {files[1]});
        search(QStringLiteral("总结"), {tasks[2]}, {});
        checkLabels({tasks[2]}, {});
        search(QStringLiteral("汛期"), tasks, files);
        checkLabels(tasks, files);
    }

    // A clerk's real volume: the list makes items only for the rows in sight and reuses them
    // while it scrolls, and a row far down still acts for its own task.
    void aLongListMakesOnlyTheRowsInSightAndAFarRowStillActsForItsTask()
    {
        TasksScene scene(400, 860);
        QList<qint64> ids;
        for (int i = 0; i < 300; ++i)
            ids << scene.addTask(QStringLiteral("任务 %1").arg(i), kTasksNow.addDays(3).addSecs(60 * i));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(ids.first())));
        QCOMPARE(scene.item(QStringLiteral("tasks-section-count"))->property("text").toString(),
                 QStringLiteral("300 条"));
        const auto shownRows = [&scene] {
            int rows = 0;
            for (QQuickItem *line : scene.item(QStringLiteral("tasks-scroller"))->findChildren<QQuickItem *>()) {
                if (line->objectName().startsWith(QStringLiteral("tl-row-")) && line->isVisible())
                    ++rows;
            }
            return rows;
        };
        QVERIFY(shownRows() < 40);
        QVERIFY(!scene.item(QStringLiteral("tl-row-%1").arg(ids.last())));

        QQuickItem *list = scene.item(QStringLiteral("tasks-scroller"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(ids.last())));
        QVERIFY(!scene.item(QStringLiteral("tl-row-%1").arg(ids.first())));
        QVERIFY(shownRows() < 40);

        scene.click(scene.item(QStringLiteral("tl-row-%1").arg(ids.last())), Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-done")));
        scene.click(scene.item(QStringLiteral("radial-item-done")));
        QTRY_COMPARE(scene.task(ids.last()).status(), TaskStatus::done);
        QCOMPARE(scene.task(ids[ids.size() - 2]).status(), TaskStatus::progress);
    }

    // Only the shown mode's list exists; the toggle sits in the list's header and swaps it.
    void theModeToggleShowsOneListAtATimeAndTheToDoTickCompletes()
    {
        TasksScene scene(400, 860);
        const qint64 id = scene.addTask(QStringLiteral("汛期检查"), kTasksNow.addDays(3));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(id)));
        QVERIFY(!scene.item(QStringLiteral("todo-list")));

        scene.click(scene.item(QStringLiteral("tasks-mode-toggle")));
        QTRY_VERIFY(scene.item(QStringLiteral("todo-row-%1").arg(id)));
        QTRY_VERIFY(!scene.item(QStringLiteral("tl-row-%1").arg(id)));
        // The lists cross-fade: the new one ends fully shown in its place, the old one goes.
        QCOMPARE(scene.item(QStringLiteral("tasksPage"))->property("modeSwitchMillis").toInt(), 250);
        QQuickItem *todoList = scene.item(QStringLiteral("tasks-scroller"));
        QVERIFY(todoList);
        QTRY_COMPARE(todoList->opacity(), 1.0);
        QTRY_COMPARE(todoList->y(), 0.0);
        QVERIFY(todoList->isEnabled());
        QCOMPARE(scene.text(QStringLiteral("tasks-section-count")), QStringLiteral("1 条 · 最新登记在前"));

        scene.click(scene.item(QStringLiteral("todo-check-%1").arg(id)));
        QTRY_COMPARE(scene.task(id).status(), TaskStatus::done);
        QTRY_COMPARE(scene.text(QStringLiteral("todo-done-count")), QStringLiteral("已完成 1 项"));

        scene.click(scene.item(QStringLiteral("tasks-mode-toggle")));
        QTRY_VERIFY(scene.item(QStringLiteral("tl-head-done")));
        QTRY_VERIFY(!scene.item(QStringLiteral("todo-list")));
    }

    void pullingTheListDownRunsTheOverdueScan()
    {
        TasksScene scene(400, 860);
        const qint64 id = scene.addTask(QStringLiteral("报送材料"), kTasksNow.addDays(-1));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(id)));
        QCOMPARE(scene.task(id).status(), TaskStatus::progress);

        QQuickItem *title = scene.item(QStringLiteral("tasks-section-title"));
        QPoint at = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
        QTest::mousePress(&scene.window, Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 12; ++step) {
            at += QPoint(0, 20);
            QTest::mouseMove(&scene.window, at, 16);
        }
        QTest::mouseRelease(&scene.window, Qt::LeftButton, Qt::NoModifier, at, 16);
        QTRY_COMPARE(scene.task(id).status(), TaskStatus::overdue);
    }

    void aWindowOf420ShowsTheFiveTabsAndTheNewTaskButtonOnTheFirstOnly()
    {
        TasksScene scene(420, 860);
        QVERIFY(scene.load(QStringLiteral("pages/shell/home/HomeShell.qml")));
        QVERIFY(scene.item(QStringLiteral("mobileShell")));
        QVERIFY(!scene.item(QStringLiteral("desktopShellPlace")));
        QStringList labels;
        for (int i = 0; i < 5; ++i)
            labels << scene.item(QStringLiteral("home-tab-%1").arg(i))->property("label").toString();
        QCOMPARE(labels, (QStringList{"首页", "记录", "日历", "统计", "我的"}));
        QVERIFY(scene.item(QStringLiteral("tasksPage")));
        QVERIFY(scene.item(QStringLiteral("home-new-task")));
        QVERIFY(!scene.item(QStringLiteral("share-in-banner")));

        scene.click(scene.item(QStringLiteral("home-tab-3")));
        QTRY_VERIFY(!scene.item(QStringLiteral("home-new-task")));
        // The task page leaves with its fade and is then taken away.
        QTRY_VERIFY(!scene.item(QStringLiteral("tasksPage")));
        QTRY_VERIFY(scene.item(QStringLiteral("stats_page")));
        scene.click(scene.item(QStringLiteral("home-tab-1")));
        QTRY_VERIFY(!scene.item(QStringLiteral("stats_page")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-page")));
        QCOMPARE(scene.item(QStringLiteral("records_title"))->property("text").toString(), QStringLiteral("记录"));
        scene.click(scene.item(QStringLiteral("home-tab-0")));
        QTRY_VERIFY(scene.item(QStringLiteral("tasksPage")));
    }

    void aWindowOf421ShowsTheDesktopShellsPlace()
    {
        TasksScene scene(421, 860);
        QVERIFY(scene.load(QStringLiteral("pages/shell/home/HomeShell.qml")));
        QVERIFY(scene.item(QStringLiteral("desktopShellPlace")));
        QVERIFY(!scene.item(QStringLiteral("mobileShell")));
    }

    void rendersTheTaskTabNarrowAndWideInBothThemes()
    {
        for (const bool dark : {false, true}) {
            for (const int width : {400, 1280}) {
                TasksScene scene(width, 860, dark);
                scene.addTask(QStringLiteral("报送年度材料"), kTasksNow.addDays(-2));
                scene.addTask(QStringLiteral("周例会纪要"), QDateTime(kTasksNow.date(), QTime(23, 59, 59)));
                scene.addTask(QStringLiteral("汛期安全检查"), kTasksNow.addDays(3));
                scene.addTask(QStringLiteral("已办结的报表"), kTasksNow.addDays(-4), TaskStatus::done);
                QVERIFY(scene.load());
                QTRY_VERIFY(scene.item(QStringLiteral("tl-group-later")));
                QVERIFY(scene.shot(QStringLiteral("tasks_page_%1_%2")
                                       .arg(width)
                                       .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
            }
        }
    }
};

LEDRA_QTEST_MAIN(TasksPageTest)
#include "tasks_page_test.moc"
