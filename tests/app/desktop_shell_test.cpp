// Drives the desktop shell in a 1280-wide window over a provider container on a temporary
// database: rows selected with Ctrl and Shift clicks and touch taps, a batch completion from
// the selection bar, the keyboard shortcuts, the dividers, the filter panel, the sections,
// the account menu, and where dropped and pasted files go. Also renders the shell for the
// gallery.
#include "desktop_scene.h"
#include "core/calendar/duty_roster_store.h"
#include "core/db/cabinet_dao.h"
#include "core/db/attachments_table.h"
#include "core/devices/external_input.h"
#include "core/models/checklist_item.h"
#include "design_system/window_layers.h"
#include "core/stages/task_stage_store.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "pages/reports/knowledge/knowledge_view_state.h"
#include "pages/shell/desktop/desktop_layout.h"
#include "pages/shell/desktop/task_column/desktop_mid_column_state.h"
#include "pages/shell/desktop/desktop_section.h"
#include "pages/shell/desktop/task_column/desktop_task_list_model.h"
#include "pages/shell/home/guest_guide_state.h"
#include "pages/shell/file_input/window_file_input.h"
#include "support/qt_test_main.h"

#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

// Every row of the task column's list as text: each role of the model, a task row's fields
// read one by one, then the statuses the column keeps per task.
// The ids of the knowledge rows on screen, top to bottom.
QList<qint64> knowledgeRowIdsShownIn(QQuickItem *root)
{
    QList<std::pair<qreal, qint64>> rows;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        const QString name = item->objectName();
        if (name.startsWith(QLatin1String("knowledge-row-")))
            rows.append({item->mapToScene(QPointF()).y(), name.mid(14).toLongLong()});
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(root);
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (const auto &row : std::as_const(rows))
        ids.append(row.second);
    return ids;
}

// The radial menus on the window, open or fading out: a menu that closes stays until its fade
// has ended, its sectors named as those of the menu opened after it.
QList<QQuickItem *> radialMenusOn(QQuickItem *root)
{
    QList<QQuickItem *> menus;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("radialMenuHost"))
            menus << item;
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(root);
    return menus;
}

QStringList keptColumnRowsOf(QQuickItem *column)
{
    auto *state = column ? column->findChild<DesktopMidColumnState *>() : nullptr;
    if (!state)
        return {QStringLiteral("no column")};
    DesktopTaskListModel *model = state->model();
    const QHash<int, QByteArray> roles = model->roleNames();
    QList<int> roleIds = roles.keys();
    std::sort(roleIds.begin(), roleIds.end());
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList fields;
        for (int role : std::as_const(roleIds)) {
            const QVariant value = model->data(model->index(row), role);
            QString text = value.toString();
            if (const QMetaObject *gadget = value.metaType().metaObject()) {
                QStringList parts;
                for (int i = gadget->propertyOffset(); i < gadget->propertyCount(); ++i)
                    parts << gadget->property(i).readOnGadget(value.constData()).toString();
                text = parts.join(QLatin1Char('/'));
            }
            fields << QString::fromUtf8(roles.value(role)) + QLatin1Char('=') + text;
        }
        rows << fields.join(QLatin1Char(' '));
    }
    QList<qint64> ids = model->statuses().keys();
    std::sort(ids.begin(), ids.end());
    for (qint64 id : std::as_const(ids))
        rows << QStringLiteral("status %1 %2").arg(id).arg(int(model->statuses().value(id)));
    return rows;
}

// The kinds of task whose details differ in what they hold, by name: a plain one, one with a
// checklist, one in stages and one with attachments.
QMap<QString, qint64> addDesktopDetailKinds(DesktopScene &scene)
{
    QMap<QString, qint64> ids;
    ids.insert(QStringLiteral("plain"), scene.addTask(QStringLiteral("平常事项"), kDesktopNow.addDays(1)));
    const qint64 listed =
        scene.addTask(QStringLiteral("清单事项"), kDesktopNow.addDays(2), TaskStatus::progress, QStringLiteral("公文"));
    waitFor(
        scene.db.taskDao().saveChecklist(listed, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("摸排底数"), true),
                                                  ChecklistItem(QStringLiteral("c2"), QStringLiteral("复查整改"))}));
    ids.insert(QStringLiteral("checklist"), listed);
    const qint64 staged = scene.addTask(QStringLiteral("分段事项"), kDesktopNow.addDays(3));
    waitFor(enableMultiStages(scene.db, QString::number(staged)));
    waitFor(addStage(scene.db, QString::number(staged), QStringLiteral("验收期")));
    ids.insert(QStringLiteral("stages"), staged);
    const qint64 filed = scene.addTask(QStringLiteral("附件事项"), kDesktopNow.addDays(4), TaskStatus::overdue);
    for (const QString &name : {QStringLiteral("实施方案.pdf"), QStringLiteral("人员名单.xlsx")}) {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/tmp/") + name);
        row.taskId = filed;
        waitFor(scene.db.taskDao().insertAttachment(row));
    }
    ids.insert(QStringLiteral("attachments"), filed);
    return ids;
}

// Every text shown under the item, with the name of the nearest named item around it. A
// list's delegates resting in its pool for reuse are not shown, though still visible items.
void desktopDetailTextsIn(QQuickItem *item, const QString &owner, QStringList &texts)
{
    if (!item->isVisible())
        return;
    const QString name = item->objectName().isEmpty() ? owner : item->objectName();
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput"))
        texts << name + QLatin1Char('=') + item->property("text").toString();
    if (!item->inherits("QQuickItemView")) {
        for (QQuickItem *child : item->childItems())
            desktopDetailTextsIn(child, name, texts);
        return;
    }
    auto *content = item->property("contentItem").value<QQuickItem *>();
    QSet<QQuickItem *> live;
    for (int index = 0; index < item->property("count").toInt(); ++index) {
        QQuickItem *delegate = nullptr;
        QMetaObject::invokeMethod(item, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, index));
        live.insert(delegate);
    }
    for (QQuickItem *child : item->childItems()) {
        if (child != content)
            desktopDetailTextsIn(child, name, texts);
    }
    for (QQuickItem *child : content ? content->childItems() : QList<QQuickItem *>()) {
        if (live.contains(child))
            desktopDetailTextsIn(child, name, texts);
    }
}

// Section bodies met by desktopDetailEasingBoxesIn, so that a test knows it looked at some.
int desktopDetailBoxesSeen = 0;

// The section bodies under the item whose height is not (yet) their content's: while one
// eases, the window keeps drawing frames.
QStringList desktopDetailEasingBoxesIn(QQuickItem *item)
{
    QStringList easing;
    if (!item->isVisible())
        return easing;
    if (QByteArray(item->metaObject()->className()).startsWith("TaskDetailCollapseBox")
        && !item->childItems().isEmpty()) {
        ++desktopDetailBoxesSeen;
        const qreal content = item->childItems().constFirst()->childrenRect().height();
        if (!qFuzzyCompare(item->height() + 1, content + 1))
            easing << QStringLiteral("%1 %2/%3").arg(item->objectName()).arg(item->height()).arg(content);
    }
    for (QQuickItem *child : item->childItems())
        easing << desktopDetailEasingBoxesIn(child);
    return easing;
}

// What the pane shows of the chosen task (its breadcrumb and detail), sorted: a list's
// delegates taken from its pool sit anywhere among its children.
QStringList desktopDetailTextsOf(const DesktopScene &scene)
{
    QStringList texts;
    if (QQuickItem *pane = scene.item(QStringLiteral("detail-task")))
        desktopDetailTextsIn(pane, QString(), texts);
    texts.sort();
    return texts;
}

// The animations and animators under `root` that say they run now, shown or hidden, each named
// by its class and the item it belongs to: a hidden item's animation that keeps running keeps
// the window drawing frames as much as a shown one's does. (A Behavior's animation does not say
// so; what it moves is seen by a wait for rest.)
// Animations and animators met by runningAnimationsUnder, so that a test knows it looked at some.
int animationsSeen = 0;

QStringList runningAnimationsUnder(QQuickItem *root)
{
    QStringList running;
    QSet<QObject *> seen;
    const auto isAnimation = [](const QObject *object) {
        for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
            if (qstrcmp(meta->className(), "QQuickAbstractAnimation") == 0)
                return true;
        }
        return false;
    };
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        const QList<QObject *> objects = item->findChildren<QObject *>();
        for (QObject *object : objects) {
            if (seen.contains(object) || qobject_cast<QQuickItem *>(object) || !isAnimation(object))
                continue;
            seen.insert(object);
            ++animationsSeen;
            if (object->property("running").toBool())
                running << QStringLiteral("%1 in %2 (%3)")
                               .arg(QString::fromLatin1(object->metaObject()->className()),
                                    QString::fromLatin1(item->metaObject()->className()), item->objectName());
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(root);
    return running;
}
}  // namespace

class DesktopShellTest : public QObject
{
    Q_OBJECT

private slots:
    void aWideWindowShowsTheThreeColumnsWithTheOpenTaskCount()
    {
        DesktopScene scene;
        addFiveDesktopTasks(scene);
        scene.addTask(QStringLiteral("已办结的报表"), kDesktopNow.addDays(-2), TaskStatus::done);
        QVERIFY(scene.load());
        QVERIFY(scene.item(QStringLiteral("desktopShell")));
        QVERIFY(!scene.item(QStringLiteral("mobileShell")));
        QVERIFY(scene.item(QStringLiteral("side-nav")));
        QVERIFY(scene.item(QStringLiteral("mid-column")));
        QVERIFY(scene.item(QStringLiteral("detail-pane")));
        QCOMPARE(scene.item(QStringLiteral("side-nav"))->width(), 216.0);
        QCOMPARE(scene.item(QStringLiteral("mid-column"))->width(), 452.0);
        QTRY_COMPARE(scene.text(QStringLiteral("side-nav-count-workbench")), QStringLiteral("5"));
        QCOMPARE(scene.text(QStringLiteral("desktop-section-title")), QStringLiteral("工作台"));
        QCOMPARE(scene.text(QStringLiteral("detail-empty-text")), QStringLiteral("从中间列表选择任务"));
        // The side navigation's brand mark draws its glyph: white strokes on the red box.
        QQuickItem *glyph = findShownItem(scene.item(QStringLiteral("side-nav")), QStringLiteral("brandMarkGlyph"));
        QVERIFY(glyph);
        QCOMPARE(glyph->size(), QSizeF(36, 36));
        const int strokes = lightPixelsOver(scene.window.grabWindow(), glyph);
        QVERIFY2(strokes > 20 * 20 / 8, qPrintable(QString::number(strokes)));

        // The month's duty ledger stands under the empty state, and the duty strip over the
        // task list, once the roster has people.
        QVERIFY(!scene.item(QStringLiteral("detail-duty-ledger")));
        QVERIFY(!scene.item(QStringLiteral("desktop-duty-bar")));
        QVERIFY(!scene.container->calendar().dutyRosterProvider().addMember(QStringLiteral("张三"), false));
        QVERIFY(!scene.container->calendar().dutyRosterProvider().addMember(QStringLiteral("李四"), false));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-duty-ledger")));
        QVERIFY(scene.item(QStringLiteral("desktop-duty-bar")));
        scene.saveScreen(QStringLiteral("desktop_shell_duty_ledger_1280_light.png"));
    }

    void theTaskDetailIsMadeWhenATaskIsFirstChosenAndKeptForTheNext()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[4]));
        // The task detail among the scene's items, shown or not.
        const std::function<QQuickItem *(QQuickItem *)> madeBodyIn = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == QLatin1String("detail-task-body"))
                return item;
            for (QQuickItem *child : item->childItems()) {
                if (QQuickItem *found = madeBodyIn(child))
                    return found;
            }
            return nullptr;
        };
        const auto madeBody = [&] { return madeBodyIn(scene.window.contentItem()); };
        // No task shows at the start, so no task detail is made.
        QCOMPARE(scene.text(QStringLiteral("detail-empty-text")), QStringLiteral("从中间列表选择任务"));
        QVERIFY(!madeBody());

        scene.click(scene.row(ids[0]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 1"));
        const QPointer<QQuickItem> body = madeBody();
        QVERIFY(body);
        QCOMPARE(body->property("taskId").toLongLong(), ids[0]);
        QCOMPARE(body->property("elevated").toBool(), true);
        QCOMPARE(body->property("receiving").toBool(), true);

        // Another task shows in the same detail; another section leaves it made but not
        // receiving files; back on the workbench it receives them again.
        scene.click(scene.row(ids[3]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 4"));
        QCOMPARE(madeBody(), body.data());
        QCOMPARE(body->property("taskId").toLongLong(), ids[3]);
        scene.click(scene.item(QStringLiteral("side-nav-calendar")));
        QTRY_VERIFY(scene.item(QStringLiteral("calendarBoard")));
        QVERIFY(body);
        QCOMPARE(body->property("receiving").toBool(), false);
        scene.click(scene.item(QStringLiteral("side-nav-workbench")));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 4"));
        QCOMPARE(madeBody(), body.data());
        QCOMPARE(body->property("receiving").toBool(), true);

        // The detail's deletion empties the pane.
        QVERIFY(QMetaObject::invokeMethod(body.data(), "deleted"));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-empty-text")), QStringLiteral("从中间列表选择任务"));
        QVERIFY(!scene.desktop().selectedTask.value());
        QVERIFY(!scene.item(QStringLiteral("detail-task-title")));
    }

    // Choosing a task shows it in the frame that marks it chosen, from the row the task column
    // listed: no turn of the event loop (nor the task's own query) between the click and its
    // title. The task's stream takes over from there and is followed.
    void theChosenTaskShowsInTheFrameThatMarksItChosen()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[4]));
        scene.click(scene.row(ids[0]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 1"));
        QTRY_VERIFY(scene.db.watchesIdle());

        scene.click(scene.row(ids[3]));
        QCOMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 4"));
        QCOMPARE(scene.text(QStringLiteral("detail-breadcrumb")), QStringLiteral("工作台全部  ›  督办事项 4"));

        TasksCompanion renamed;
        renamed.name = QStringLiteral("督办事项 4（改）");
        QVERIFY(waitFor(scene.db.taskDao().updateTaskFields(ids[3], renamed)));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 4（改）"));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-breadcrumb")),
                     QStringLiteral("工作台全部  ›  督办事项 4（改）"));
    }

    // The one detail the pane keeps, moved from any kind of task to any other, shows exactly
    // what a detail made for that task alone shows: nothing of the task before stays.
    void aDetailMovedFromAnotherTaskShowsWhatAFreshOneShows()
    {
        const auto settledTexts = [](DesktopScene &scene) {
            QStringList texts;
            for (int same = 0; same < 3;) {
                (void)spinUntil([&] { return scene.db.watchesIdle(); });
                (void)scene.waitStill();
                const QStringList now = desktopDetailTextsOf(scene);
                same = now == texts ? same + 1 : 0;
                texts = now;
            }
            return texts;
        };
        const QStringList kinds{QStringLiteral("plain"), QStringLiteral("checklist"), QStringLiteral("stages"),
                                QStringLiteral("attachments")};
        QMap<QString, QStringList> fresh;
        QMap<QString, QString> titles;
        for (const QString &kind : kinds) {
            DesktopScene scene;
            const QMap<QString, qint64> ids = addDesktopDetailKinds(scene);
            QVERIFY(scene.load());
            QTRY_VERIFY(scene.row(ids.value(kind)));
            scene.click(scene.row(ids.value(kind)));
            titles.insert(kind, scene.task(ids.value(kind)).name());
            QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), titles.value(kind));
            fresh.insert(kind, settledTexts(scene));
            QVERIFY2(fresh.value(kind).size() > 4, qPrintable(fresh.value(kind).join(QLatin1Char('\n'))));
        }
        // The kinds' details differ, so that a stale one cannot pass for another.
        for (const QString &kind : kinds) {
            for (const QString &other : kinds)
                QVERIFY(kind == other || fresh.value(kind) != fresh.value(other));
        }

        DesktopScene scene;
        const QMap<QString, qint64> ids = addDesktopDetailKinds(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids.value(QStringLiteral("attachments"))));
        for (const QString &before : kinds) {
            for (const QString &kind : kinds) {
                if (kind == before)
                    continue;
                scene.click(scene.row(ids.value(before)));
                QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), titles.value(before));
                QTRY_VERIFY(scene.db.watchesIdle());
                scene.click(scene.row(ids.value(kind)));
                // Each card takes its new height in the frame that shows it; none grows into it.
                QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
                const int seenBefore = desktopDetailBoxesSeen;
                QCOMPARE(desktopDetailEasingBoxesIn(scene.item(QStringLiteral("detail-task"))), QStringList());
                QVERIFY(desktopDetailBoxesSeen > seenBefore);
                QTRY_COMPARE_WITH_TIMEOUT(desktopDetailTextsOf(scene), fresh.value(kind), 8000);
            }
        }

        // Folding and unfolding a section still ease its height (it starts where it was).
        QQuickItem *box = scene.item(QStringLiteral("checklist-collapse-body"));
        QVERIFY(box);
        const qreal open = box->childItems().constFirst()->childrenRect().height();
        QVERIFY(open > 0);
        QCOMPARE(box->height(), open);
        box->setProperty("collapsed", true);
        QCOMPARE(box->height(), open);
        QTRY_COMPARE(box->height(), 0.0);
        box->setProperty("collapsed", false);
        QCOMPARE(box->height(), 0.0);
        QTRY_COMPARE(box->height(), open);
    }

    void ctrlAndShiftClicksSelectAndTouchTapsOpenTheTask()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[4]));

        // A plain click shows the task in the detail pane.
        scene.click(scene.row(ids[0]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 1"));
        QCOMPARE(scene.text(QStringLiteral("detail-breadcrumb")), QStringLiteral("工作台全部  ›  督办事项 1"));
        QVERIFY(!scene.item(QStringLiteral("sel-bar")));

        scene.click(scene.row(ids[1]), Qt::ControlModifier);
        scene.click(scene.row(ids[3]), Qt::ShiftModifier);
        QTRY_COMPARE(scene.text(QStringLiteral("sel-bar-count")), QStringLiteral("已选 3 项"));
        QCOMPARE(scene.desktop().selection.value().ids, (QList<qint64>{ids[1], ids[2], ids[3]}));
        QCOMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 1"));

        // A finger opens the task even while rows are selected.
        scene.tap(scene.row(ids[4]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 5"));
        QCOMPARE(scene.desktop().selection.value().ids.size(), 3);

        // A plain click while selecting toggles the row.
        scene.click(scene.row(ids[2]));
        QTRY_COMPARE(scene.text(QStringLiteral("sel-bar-count")), QStringLiteral("已选 2 项"));

        // A click on the list's empty part (above the selection bar over its foot) clears
        // the selection.
        QQuickItem *list = scene.item(QStringLiteral("desktop-task-list"));
        QQuickItem *bar = scene.item(QStringLiteral("sel-bar"));
        QVERIFY(bar);
        QTest::mouseClick(
            &scene.window, Qt::LeftButton, Qt::NoModifier,
            QPointF(list->mapToScene(QPointF(list->width() / 2, 0)).x(), bar->mapToScene(QPointF(0, 0)).y() - 20)
                .toPoint());
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));
    }

    // Escape empties the multi-selection; the task shown stays.
    void escapeEmptiesTheMultiSelection()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[4]));
        scene.click(scene.row(ids[0]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 1"));
        scene.click(scene.row(ids[1]), Qt::ControlModifier);
        scene.click(scene.row(ids[3]), Qt::ControlModifier);
        QTRY_COMPARE(scene.text(QStringLiteral("sel-bar-count")), QStringLiteral("已选 2 项"));

        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));
        QVERIFY(!scene.desktop().selection.value().active());
        QCOMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 1"));
        // With nothing selected a plain click opens the row again.
        scene.click(scene.row(ids[2]));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("督办事项 3"));
    }

    void theSelectionBarCompletesTheSelectedTasksTogether()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));
        scene.click(scene.row(ids[0]), Qt::ControlModifier);
        scene.click(scene.row(ids[2]), Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("sel-bar")));
        scene.saveScreen(QStringLiteral("desktop_shell_selection_1280_light.png"));

        scene.click(scene.item(QStringLiteral("sel-bar-done")));
        QTRY_COMPARE(scene.task(ids[0]).status(), TaskStatus::done);
        QTRY_COMPARE(scene.task(ids[2]).status(), TaskStatus::done);
        QCOMPARE(scene.task(ids[1]).status(), TaskStatus::progress);
        QCOMPARE(scene.task(ids[0]).completedAt(), scene.task(ids[2]).completedAt());
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已办结 2 条"));
        QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));
        QTRY_COMPARE(scene.text(QStringLiteral("side-nav-count-workbench")), QStringLiteral("3"));

        scene.click(scene.item(QStringLiteral("toastAction")));
        QTRY_COMPARE(scene.task(ids[0]).status(), TaskStatus::progress);
        QTRY_VERIFY(AppToast::of(&scene.engine)->cards()->heldMessages().contains(QStringLiteral("已撤销办结")));
    }

    // The bar comes over the foot of the list: the rows under the pointer stay put, the bar
    // stays inside the column, a click on it reaches no row, and the last rows scroll clear of it.
    void theSelectionBarLeavesTheRowsWhereTheyAre()
    {
        DesktopScene scene(1440, 900);
        QList<qint64> ids;
        for (int day = 1; day <= 30; ++day)
            ids << scene.addTask(QStringLiteral("排期事项 %1").arg(day), kDesktopNow.addDays(day));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[3]));
        const auto sceneTopOf = [&scene](qint64 id) { return scene.row(id)->mapToScene(QPointF(0, 0)); };
        const QPointF second = sceneTopOf(ids[1]);
        const QPointF fourth = sceneTopOf(ids[3]);

        scene.click(scene.row(ids[1]), Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("sel-bar")));
        QVERIFY(scene.waitStill());
        QCOMPARE(sceneTopOf(ids[1]), second);
        QCOMPARE(sceneTopOf(ids[3]), fourth);
        // The next click lands on the row the pointer was over.
        scene.click(scene.row(ids[3]), Qt::ControlModifier);
        QTRY_COMPARE(scene.text(QStringLiteral("sel-bar-count")), QStringLiteral("已选 2 项"));
        QCOMPARE(sceneTopOf(ids[1]), second);

        QQuickItem *bar = scene.item(QStringLiteral("sel-bar"));
        QQuickItem *column = scene.item(QStringLiteral("mid-column"));
        const QRectF barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        const QRectF columnRect = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        QVERIFY2(columnRect.contains(barRect), "the bar stays inside the middle column");
        scene.saveScreen(QStringLiteral("desktop_shell_selection_1440_light.png"));

        // A click on the bar's empty middle goes to no row below it.
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier,
                          QPointF(barRect.left() + barRect.width() * 0.35, barRect.center().y()).toPoint());
        // The selection stays: a time in which a click on a row would have changed it.
        QTest::qWait(100);
        QCOMPARE(scene.desktop().selection.value().ids, (QList<qint64>{ids[1], ids[3]}));

        // At the end of the list the last row lies above the bar.
        QQuickItem *list = scene.item(QStringLiteral("desktop-task-list"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(scene.row(ids.last()));
        QVERIFY(scene.waitStill());
        QQuickItem *last = scene.row(ids.last());
        const qreal lastBottom = last->mapToScene(QPointF(0, last->height())).y();
        QVERIFY2(
            lastBottom <= barRect.top(),
            qPrintable(QStringLiteral("last row ends at %1, the bar starts at %2").arg(lastBottom).arg(barRect.top())));
    }

    void aRightClickOnARowWhileOthersAreSelectedOpensTheBatchMenu()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));
        scene.click(scene.row(ids[0]), Qt::ControlModifier);
        scene.click(scene.row(ids[1]), Qt::ControlModifier);
        scene.click(scene.row(ids[4]), Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-done")));
        QCOMPARE(
            scene.item(QStringLiteral("radial-item-done"))->property("modelData").toMap().value("label").toString(),
            QStringLiteral("办结 2"));
        QVERIFY(!scene.item(QStringLiteral("radial-item-postpone")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("radial-item-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("batch-delete-ok")));
        QCOMPARE(scene.text(QStringLiteral("batch-delete-text")),
                 QStringLiteral("删除后进入回收站，30 天内可恢复。确定删除选中的 2 项任务？"));
        scene.click(scene.item(QStringLiteral("batch-delete-ok")));
        QTRY_VERIFY(scene.task(ids[1]).deletedAt());
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已移入回收站 2 条"));
        QTRY_VERIFY(!scene.row(ids[0]));
    }

    void aRowsOwnMenuPostponesTheTaskByOneDay()
    {
        DesktopScene scene;
        const qint64 id =
            scene.addTask(QStringLiteral("报送材料"), QDateTime(kDesktopNow.date().addDays(2), QTime(17, 0)));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(id));
        scene.click(scene.row(id), Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-postpone")));
        QVERIFY(!scene.item(QStringLiteral("radial-item-select")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("radial-item-postpone")));
        QTRY_VERIFY(scene.item(QStringLiteral("postpone-1")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("postpone-1")));
        QTRY_COMPARE(scene.task(id).deadline(), QDateTime(kDesktopNow.date().addDays(3), QTime(17, 0)));
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已延期至 5月18日 17:00"));
    }

    // A click outside a row's radial menu closes it and acts on what it was aimed at: an
    // entry of the side navigation is chosen at once, and a right click on another row opens
    // that row's menu.
    void theClickThatClosesTheRadialMenuActs()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));
        const QDateTime deadline = scene.task(ids[4]).deadline();
        scene.click(scene.row(ids[0]), Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-postpone")));
        QVERIFY(scene.waitStill());
        QCOMPARE(radialMenusOn(scene.window.contentItem()).size(), 1);
        const QQuickItem *first = radialMenusOn(scene.window.contentItem()).front();
        scene.click(scene.row(ids[4]), Qt::NoModifier, Qt::RightButton);
        // The first menu fades out while the second fades in, their sectors of the same names:
        // once the first has gone, the one menu left is the second (made while the first was
        // still there, so never at its address).
        QList<QQuickItem *> menus;
        QVERIFY(scene.waitUntil([&] {
            menus = radialMenusOn(scene.window.contentItem());
            return menus.size() == 1 && menus.front() != first && !menus.front()->property("leaving").toBool();
        }));
        QPointer<QQuickItem> second = menus.front();
        QVERIFY(scene.waitStill(second));
        QVERIFY(second);
        QQuickItem *postpone = findShownItem(second, QStringLiteral("radial-item-postpone"));
        QVERIFY(postpone);
        scene.click(postpone);
        QTRY_VERIFY(scene.item(QStringLiteral("postpone-1")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("postpone-1")));
        QTRY_COMPARE(scene.task(ids[4]).deadline(), deadline.addDays(1));
        QTRY_VERIFY(!scene.item(QStringLiteral("postpone-1")));

        scene.click(scene.row(ids[0]), Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-menu")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("side-nav-dataStats")));
        QTRY_COMPARE(scene.desktop().section.value(), DesktopSection::dataStats);
        QTRY_VERIFY(!scene.item(QStringLiteral("radial-menu")));
    }

    void aNarrowDesktopWindowKeepsTheTaskColumnInside()
    {
        DesktopScene scene(640, 600);
        QVERIFY(scene.load());
        QQuickItem *column = scene.item(QStringLiteral("mid-column"));
        QVERIFY(column);
        QTRY_COMPARE(column->mapToScene(QPointF(column->width(), 0)).x(), 634.0);
        QCOMPARE(DesktopState::of(*scene.container).layout.state().midWidth, 452.0);
    }

    void ctrlNOpensTheShortFormAndCtrlKPutsTheCursorIntoTheSearch()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));

        QTest::keyClick(&scene.window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
        QVERIFY(!scene.item(QStringLiteral("task-edit-more-panel")));
        // The sheet slides in before its close mark can be hit.
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("task-edit-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("task-edit-sheet")));

        QQuickItem *field = scene.item(QStringLiteral("desktop-search-field"));
        QVERIFY(!field->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(field->hasActiveFocus());
        scene.type(QStringLiteral("事项 3"));
        QTRY_VERIFY(!scene.row(ids[0]));
        QVERIFY(scene.row(ids[2]));
        QCOMPARE(scene.desktop().search.value(), QStringLiteral("事项 3"));

        scene.type(QStringLiteral("9"));
        QTRY_COMPARE(scene.text(QStringLiteral("desktop-list-empty-text")),
                     QStringLiteral("没有匹配「事项 39」的任务"));
    }

    void aFieldLeftAloneRunsNoAnimation_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("escape");
        QTest::newRow("typed, emptied and Escape") << true << true;
        QTest::newRow("typed and emptied") << true << false;
        QTest::newRow("the empty detail pane clicked") << false << false;
    }

    // After a search typed and taken back (the column empty of rows in between) the shell
    // comes to rest: only the caret's blink may draw while the field keeps the focus, so no
    // animation is left running, shown or hidden.
    void aFieldLeftAloneRunsNoAnimation()
    {
        QFETCH(bool, search);
        QFETCH(bool, escape);
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));
        QQuickItem *field = scene.item(QStringLiteral("desktop-search-field"));
        QVERIFY(field);
        if (search) {
            scene.click(field);
            QTRY_VERIFY(field->hasActiveFocus());
            scene.type(QStringLiteral("12"));
            QTRY_COMPARE(scene.text(QStringLiteral("desktop-list-empty-text")), QStringLiteral("没有匹配「12」的任务"));
            QTest::keyClick(&scene.window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&scene.window, Qt::Key_Backspace);
            QTRY_VERIFY(scene.row(ids[0]));
            QCOMPARE(scene.desktop().search.value(), QString());
            if (escape)
                QTest::keyClick(&scene.window, Qt::Key_Escape);
        } else {
            scene.click(scene.item(QStringLiteral("detail-pane")));
        }
        // The pointer leaves the window over its top edge.
        QTest::mouseMove(&scene.window, QPoint(scene.window.width() / 2, 1));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&scene.window, &leave);

        animationsSeen = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(
            runningAnimationsUnder(scene.window.contentItem()).isEmpty(),
            qPrintable(runningAnimationsUnder(scene.window.contentItem()).join(QLatin1String("; "))),
            DesktopScene::kStateMs);
        // The shell's own (its buttons' colour changes, the column's loading spinner) were looked at.
        QVERIFY(animationsSeen > 0);
        QVERIFY(scene.waitStill());
        QCOMPARE(field->hasActiveFocus(), search);
    }

    void dividersFollowTheDragStoreOnReleaseAndResetOnDoubleClick()
    {
        DesktopScene scene;
        QVERIFY(scene.load());
        QQuickItem *divider = scene.item(QStringLiteral("side-divider"));
        QVERIFY(divider);
        QPoint at = scene.centre(divider);
        QTest::mousePress(&scene.window, Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 10; ++step) {
            at += QPoint(20, 0);
            QTest::mouseMove(&scene.window, at);
        }
        QTRY_COMPARE(scene.item(QStringLiteral("side-nav"))->width(), 280.0);
        QVERIFY(!scene.prefs.contains(DesktopLayoutNotifier::sideWidthKey));
        QTest::mouseRelease(&scene.window, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(scene.prefs.getDouble(DesktopLayoutNotifier::sideWidthKey), 280.0);

        QTest::mouseDClick(&scene.window, Qt::LeftButton, Qt::NoModifier,
                           scene.centre(scene.item(QStringLiteral("side-divider"))));
        QTRY_COMPARE(scene.item(QStringLiteral("side-nav"))->width(), 216.0);
        QCOMPARE(scene.prefs.getDouble(DesktopLayoutNotifier::sideWidthKey), 216.0);
    }

    void theFilterPanelAppliesAtOnceAndClearsCategoryAndStatus()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        scene.addTask(QStringLiteral("已办结的报表"), kDesktopNow.addDays(-2), TaskStatus::done);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));

        scene.click(scene.item(QStringLiteral("desktop-filter-funnel")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-filter-panel")));
        QVERIFY(!scene.item(QStringLiteral("desktop-filter-clear")));
        QVERIFY(scene.desktop().filterPanelOpen);
        scene.click(scene.item(QStringLiteral("desktop-filter-status-3")));
        QTRY_VERIFY(!scene.row(ids[0]));
        // Only the done group is left, folded as it starts.
        QVERIFY(scene.item(QStringLiteral("desktop-head-done")));
        QVERIFY(!scene.item(QStringLiteral("desktop-head-later")));
        QCOMPARE(scene.container->taskList().taskFilterProvider()->value(), TaskFilter::done);
        QCOMPARE(scene.item(QStringLiteral("desktop-active-chip-status"))->property("label").toString(),
                 QStringLiteral("办结"));
        scene.saveScreen(QStringLiteral("desktop_filter_panel_1280_light.png"));

        scene.click(scene.item(QStringLiteral("desktop-filter-clear")));
        QTRY_VERIFY(scene.row(ids[0]));
        QTRY_VERIFY(!scene.item(QStringLiteral("desktop-filter-clear")));
        QVERIFY(scene.item(QStringLiteral("desktop-filter-panel")));

        scene.click(scene.item(QStringLiteral("desktop-filter-panel-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("desktop-filter-panel")));
        QVERIFY(!scene.desktop().filterPanelOpen);
    }

    void anotherSectionHidesTheTaskColumnAndTheRestoreButtonsBringItBack()
    {
        DesktopScene scene;
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("side-nav-calendar")));
        QTRY_VERIFY(!scene.item(QStringLiteral("mid-column")));
        QCOMPARE(scene.text(QStringLiteral("detail-section-title")), QStringLiteral("日历"));
        QVERIFY(scene.item(QStringLiteral("pane-restore-toggles")));
        QCOMPARE(scene.prefs.getBool(DesktopLayoutNotifier::midCollapsedKey), true);
        // The section's own screen sits under the header, in its desktop form.
        QTRY_VERIFY(scene.item(QStringLiteral("calendarBoard")));
        QVERIFY(scene.item(QStringLiteral("calendarBoard"))->property("desktop").toBool());

        scene.click(scene.item(QStringLiteral("pane-restore-mid")));
        QTRY_VERIFY(scene.item(QStringLiteral("mid-column")));
        QCOMPARE(scene.text(QStringLiteral("desktop-section-title")), QStringLiteral("日历"));
        QVERIFY(!scene.item(QStringLiteral("pane-restore-toggles")));

        scene.click(scene.item(QStringLiteral("header-side-toggle")));
        QTRY_VERIFY(!scene.item(QStringLiteral("side-nav")));
        scene.click(scene.item(QStringLiteral("header-panel-toggle")));
        QTRY_VERIFY(!scene.item(QStringLiteral("mid-column")));
        // Both columns hidden: the pane fills the window and both restore buttons are lit.
        QCOMPARE(scene.item(QStringLiteral("detail-pane"))->width(), 1280.0);
        QVERIFY(scene.item(QStringLiteral("pane-restore-side"))->property("active").toBool());
        QVERIFY(scene.item(QStringLiteral("pane-restore-mid"))->property("active").toBool());
    }

    // Sections chosen and left again while their screens are still being made, several times
    // over: the pane ends on the last section's screen, no screen of an earlier section stays
    // alive, the header never stands over another section's screen, and the keyboard focus
    // stays with the shell (its shortcuts keep working).
    void sectionsChosenAndLeftQuicklyEndOnTheLastOnesScreenAlone()
    {
        DesktopScene scene;
        addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QQuickItem *pane = scene.item(QStringLiteral("detail-pane"));
        QVERIFY(pane);
        QQuickItem *body = findItem(pane, QStringLiteral("detail-section-body"));
        QVERIFY(body);
        const QMap<DesktopSection, QString> screenOf = {
            {DesktopSection::calendar, QStringLiteral("calendarBoard")},
            {DesktopSection::dataWeekly, QStringLiteral("weekly-view")},
            {DesktopSection::dataStats, QStringLiteral("desktop-stats-body")},
            {DesktopSection::knowledge, QStringLiteral("knowledge-view")},
            {DesktopSection::profile, QStringLiteral("desktop-settings-body")},
            {DesktopSection::records, QStringLiteral("records-view")},
        };
        QList<QPointer<QQuickItem>> made;
        const auto lookAtThePane = [&](DesktopSection chosen) {
            for (QQuickItem *child : body->childItems()) {
                if (!made.contains(child))
                    made << child;
            }
            // Whatever shows under the header is the chosen section's screen.
            if (body->isVisible()) {
                auto *shown = body->property("item").value<QQuickItem *>();
                QVERIFY(shown);
                QCOMPARE(shown->objectName(), screenOf.value(chosen));
                QVERIFY(pane->property("sectionReady").toBool());
            }
        };
        const QList<DesktopSection> chosen = {
            DesktopSection::calendar,  DesktopSection::dataWeekly, DesktopSection::knowledge,
            DesktopSection::workbench, DesktopSection::dataStats,  DesktopSection::records,
            DesktopSection::knowledge, DesktopSection::profile,    DesktopSection::dataWeekly,
            DesktopSection::calendar,  DesktopSection::knowledge,
        };
        // Each step lets the window run a few rounds of its event loop, so that some screens
        // are left half made or not begun; every fourth step waits until its screen is
        // complete, so that a made screen is dropped too, however fast the machine.
        for (qsizetype step = 0; step < chosen.size(); ++step) {
            scene.desktop().section.set(chosen[step]);
            // The choice returns before the screen is made.
            if (step == 0)
                QVERIFY(!pane->property("sectionReady").toBool());
            lookAtThePane(chosen[step]);
            for (qsizetype round = 0; round < step % 4; ++round) {
                QCoreApplication::processEvents();
                lookAtThePane(chosen[step]);
            }
            if (step % 4 == 3 && chosen[step] != DesktopSection::workbench) {
                QTRY_VERIFY(pane->property("sectionReady").toBool());
                lookAtThePane(chosen[step]);
            }
        }
        QTRY_VERIFY(pane->property("sectionReady").toBool());
        lookAtThePane(DesktopSection::knowledge);
        QVERIFY(body->isVisible());
        const QPointer<QQuickItem> last = body->property("item").value<QQuickItem *>();
        QVERIFY(last);
        QCOMPARE(last->objectName(), QStringLiteral("knowledge-view"));
        QCOMPARE(scene.text(QStringLiteral("detail-section-title")), desktopPaneTitle(DesktopSection::knowledge));
        QVERIFY(made.size() > 1);
        // Dropped screens go with the next turn of the event loop.
        QTRY_VERIFY(std::all_of(made.cbegin(), made.cend(),
                                [&](const QPointer<QQuickItem> &item) { return item.isNull() || item == last; }));
        for (const QString &name : screenOf) {
            if (name != QStringLiteral("knowledge-view"))
                QVERIFY2(!findItem(scene.window.contentItem(), name), qPrintable(name));
        }
        QVERIFY(scene.item(QStringLiteral("desktopShell"))->hasActiveFocus());

        // Back on the workbench the task column and its Ctrl+K work as before.
        scene.desktop().section.set(DesktopSection::workbench);
        QTRY_VERIFY(scene.item(QStringLiteral("mid-column")));
        QTRY_VERIFY(last.isNull());
        QQuickItem *field = scene.item(QStringLiteral("desktop-search-field"));
        QVERIFY(field);
        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(field->hasActiveFocus());
    }

    // The task column hidden by another section stays made and goes on following the tasks:
    // back on the workbench the same column shows, with the rows a column made afresh shows
    // after the same writes. Hidden by hand (here or in another section) it goes.
    void theTaskColumnKeptWhileAnotherSectionShowsListsWhatAFreshOneLists()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        const qint64 done = scene.addTask(QStringLiteral("已办结的报表"), kDesktopNow.addDays(-2), TaskStatus::done);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[4]));
        const QPointer<QQuickItem> column = scene.item(QStringLiteral("mid-column"));
        QVERIFY(column);

        scene.desktop().section.set(DesktopSection::calendar);
        QTRY_VERIFY(scene.item(QStringLiteral("calendarBoard")));
        QVERIFY(!scene.item(QStringLiteral("mid-column")));
        QVERIFY(column);
        // Ctrl+K has no hidden field to put the cursor in.
        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(!findItem(column, QStringLiteral("desktop-search-field"))->hasActiveFocus());

        // Writes of every kind while the column is out of sight.
        const qint64 added = scene.addTask(QStringLiteral("新增的通知"), kDesktopNow.addSecs(3600));
        waitFor(scene.db.taskDao().updateStatus(ids[0], TaskStatus::done, kDesktopNow));
        waitFor(scene.db.taskDao().saveName(ids[1], QStringLiteral("改名后的事项")));
        waitFor(scene.db.taskDao().postponeTask(ids[2], kDesktopNow.addDays(9)));
        waitFor(scene.db.taskDao().softDeleteTask(ids[3]));
        waitFor(scene.db.taskDao().updateStatus(done, TaskStatus::progress, kDesktopNow));

        scene.desktop().section.set(DesktopSection::workbench);
        QTRY_COMPARE(scene.item(QStringLiteral("mid-column")), column.data());
        // Every write has reached the kept column.
        const auto statusIn = [&column](qint64 id) {
            return column->findChild<DesktopMidColumnState *>()->model()->statuses().value(id, TaskStatus::progress);
        };
        QTRY_VERIFY(scene.row(added));
        QTRY_VERIFY(!scene.row(ids[3]));
        QTRY_COMPARE(statusIn(ids[0]), TaskStatus::done);
        QTRY_COMPARE(statusIn(done), TaskStatus::progress);
        QTRY_VERIFY(keptColumnRowsOf(column).join(QLatin1Char('\n')).contains(QStringLiteral("改名后的事项")));
        const QStringList kept = keptColumnRowsOf(column);

        // Hidden by hand it goes; shown again it is made afresh over the same tasks.
        scene.click(scene.item(QStringLiteral("header-panel-toggle")));
        QTRY_VERIFY(column.isNull());
        scene.click(scene.item(QStringLiteral("pane-restore-mid")));
        QTRY_VERIFY(scene.item(QStringLiteral("mid-column")));
        const QPointer<QQuickItem> fresh = scene.item(QStringLiteral("mid-column"));
        QTRY_COMPARE(keptColumnRowsOf(fresh), kept);

        // In another section, shown by hand it is the kept one; hidden by hand there it goes.
        scene.desktop().section.set(DesktopSection::knowledge);
        QTRY_VERIFY(scene.item(QStringLiteral("knowledge-view")));
        QVERIFY(!scene.item(QStringLiteral("mid-column")));
        scene.click(scene.item(QStringLiteral("pane-restore-mid")));
        QTRY_COMPARE(scene.item(QStringLiteral("mid-column")), fresh.data());
        scene.click(scene.item(QStringLiteral("header-panel-toggle")));
        QTRY_VERIFY(fresh.isNull());
        scene.desktop().section.set(DesktopSection::workbench);
        QTRY_VERIFY(scene.item(QStringLiteral("mid-column")));
        QTRY_COMPARE(keptColumnRowsOf(scene.item(QStringLiteral("mid-column"))), kept);
    }

    // The knowledge section's screen is kept while another section shows: chosen again, the
    // same screen shows, on its first tab with an empty search and no filter, listing what a
    // screen made afresh lists after the files changed meanwhile.
    void theKnowledgeScreenKeptBetweenOpeningsListsWhatAFreshOneLists()
    {
        DesktopScene scene;
        addFiveDesktopTasks(scene);
        int made = 0;
        const auto addFile = [&](const QString &name, const QString &tags) {
            AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/tmp/") + name);
            row.tags = tags;
            row.createdAt = kDesktopNow.addSecs(-600 + 60 * ++made);
            return waitFor(scene.db.taskDao().insertAttachment(row));
        };
        const QString basis = QStringLiteral(R"(["依据"])");
        const qint64 first = addFile(QStringLiteral("制度.pdf"), basis);
        const qint64 second = addFile(QStringLiteral("通知.docx"), QStringLiteral(R"(["依据","上级"])"));
        QVERIFY(scene.load());
        scene.desktop().section.set(DesktopSection::knowledge);
        QTRY_COMPARE(knowledgeRowIdsShownIn(scene.window.contentItem()), (QList<qint64>{second, first}));
        const QPointer<QQuickItem> body = scene.item(QStringLiteral("knowledge-view-body"));
        QVERIFY(body);

        // A search typed and a tag chosen before leaving.
        QQuickItem *search = scene.item(QStringLiteral("knowledge-search"));
        QVERIFY(search);
        search->setProperty("text", QStringLiteral("pdf"));
        QTRY_COMPARE(knowledgeRowIdsShownIn(scene.window.contentItem()), QList<qint64>{first});
        scene.click(scene.item(QStringLiteral("knowledge-chip-4")));
        QTRY_COMPARE(knowledgeRowIdsShownIn(scene.window.contentItem()), QList<qint64>{});
        scene.desktop().section.set(DesktopSection::workbench);
        QTRY_VERIFY(!scene.item(QStringLiteral("knowledge-view")));
        QVERIFY(body);

        // Files added, renamed, retagged and removed while it is away.
        const qint64 added = addFile(QStringLiteral("新规定.pdf"), basis);
        const qint64 plain = addFile(QStringLiteral("草稿.txt"), QStringLiteral("[]"));
        waitFor(scene.db.taskDao().renameAttachment(first, QStringLiteral("制度修订.pdf")));
        waitFor(scene.db.taskDao().updateAttachmentTags(plain, {QStringLiteral("依据")}));
        waitFor(scene.db.taskDao().updateAttachmentTags(second, {QStringLiteral("草稿")}));
        waitFor(scene.db.cabinetDao().moveFile(added, QStringLiteral("cabinet-root")));

        scene.desktop().section.set(DesktopSection::knowledge);
        QTRY_VERIFY(scene.item(QStringLiteral("knowledge-view-body")));
        QCOMPARE(scene.item(QStringLiteral("knowledge-view-body")), body.data());
        QCOMPARE(scene.text(QStringLiteral("knowledge-search")), QString());
        KnowledgeViewState fresh;
        fresh.attach(*scene.container);
        QList<qint64> freshIds;
        for (const KnowledgeLine &line : fresh.files()->lines())
            freshIds.append(line.id);
        QCOMPARE(freshIds, (QList<qint64>{plain, added, first}));
        QTRY_COMPARE(knowledgeRowIdsShownIn(scene.window.contentItem()), freshIds);
        QCOMPARE(scene.text(QStringLiteral("knowledge-count")), fresh.countText());
        QCOMPARE(scene.text(QStringLiteral("knowledge-source-") + QString::number(first)),
                 QStringLiteral("文件柜 · 依据"));
        auto *kept = body->findChild<KnowledgeViewState *>();
        QVERIFY(kept);
        QCOMPARE(kept->files()->lines(), fresh.files()->lines());
        QCOMPARE(kept->chips(), fresh.chips());
    }

    // The menus and dialogs that a click outside closes: that click, on an entry of the side
    // navigation, closes the layer and chooses the entry at once; Escape closes each of them
    // too, and the first click after it acts. A question (signing out) is only answered no by
    // the click outside, which goes no further; the next click acts.
    void theClickThatClosesALayerActsAndEscapeClosesEveryLayer_data()
    {
        QTest::addColumn<bool>("inSettings");
        QTest::addColumn<QStringList>("openers");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("question");
        for (const bool escape : {false, true}) {
            const char *how = escape ? "Escape, then a click" : "a click outside";
            QTest::addRow("filter panel, %s", how) << false << QStringList{QStringLiteral("desktop-filter-funnel")}
                                                   << QStringLiteral("desktop-filter-panel") << escape << false;
            QTest::addRow("account menu, %s", how) << false << QStringList{QStringLiteral("side-account-entry")}
                                                   << QStringLiteral("account-menu") << escape << false;
            QTest::addRow("sign-out question, %s", how)
                << false << QStringList{QStringLiteral("side-account-entry"), QStringLiteral("account-menu-logout")}
                << QStringLiteral("logout-confirm-dialog") << escape << true;
            QTest::addRow("settings group, %s", how) << true << QStringList{QStringLiteral("settings-group-data")}
                                                     << QStringLiteral("settings-page-dialog-clip") << escape << false;
        }
    }

    void theClickThatClosesALayerActsAndEscapeClosesEveryLayer()
    {
        QFETCH(bool, inSettings);
        QFETCH(QStringList, openers);
        QFETCH(QString, shown);
        QFETCH(bool, escape);
        QFETCH(bool, question);
        DesktopScene scene;
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        QVERIFY(scene.load());
        if (inSettings)
            scene.click(scene.item(QStringLiteral("side-nav-profile")));
        for (const QString &opener : std::as_const(openers)) {
            QTRY_VERIFY2(scene.item(opener), qPrintable(opener));
            scene.click(scene.item(opener));
        }
        QTRY_VERIFY(scene.item(shown));

        if (escape) {
            QTRY_VERIFY(WindowLayers::anyOpen(scene.item(shown)));
            QTest::keyClick(&scene.window, Qt::Key_Escape);
            QTRY_VERIFY(!scene.item(shown));
            QTRY_VERIFY(!WindowLayers::anyOpen(scene.item(QStringLiteral("desktopShell"))));
        }
        const DesktopSection before = scene.desktop().section.value();
        scene.click(scene.item(QStringLiteral("side-nav-dataStats")));
        if (question && !escape) {
            QTRY_VERIFY(!scene.item(shown));
            // The section stays: a time in which the click would have changed it.
            QTest::qWait(100);
            QCOMPARE(scene.desktop().section.value(), before);
            QTRY_VERIFY(!WindowLayers::anyOpen(scene.item(QStringLiteral("desktopShell"))));
            scene.click(scene.item(QStringLiteral("side-nav-dataStats")));
        }
        QTRY_COMPARE(scene.desktop().section.value(), DesktopSection::dataStats);
        QTRY_VERIFY(!scene.item(shown));
        QVERIFY(scene.container->account().authStateProvider()->loggedIn());
    }

    // A click on the control that opened a menu or panel closes it, as a second click on a
    // toggle does, and opens nothing again.
    void theControlThatOpenedAMenuClosesIt()
    {
        DesktopScene scene;
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        QVERIFY(scene.load());
        const std::pair<QString, QString> toggles[] = {
            {QStringLiteral("desktop-filter-funnel"), QStringLiteral("desktop-filter-panel")},
            {QStringLiteral("side-account-entry"), QStringLiteral("account-menu")},
        };
        for (const auto &[opener, shown] : toggles) {
            QTRY_VERIFY(scene.item(opener));
            scene.click(scene.item(opener));
            QTRY_VERIFY(scene.item(shown));
            scene.click(scene.item(opener));
            QTRY_VERIFY(!scene.item(shown));
            // Nothing opens again: a time in which it would be made.
            QTest::qWait(100);
            QVERIFY2(!scene.item(shown), qPrintable(shown));
        }
    }

    void aGuestsAccountMenuOffersOnlySignOut()
    {
        DesktopScene scene;
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        QVERIFY(scene.load());
        QCOMPARE(scene.text(QStringLiteral("side-account-name")), QStringLiteral("游客"));
        scene.click(scene.item(QStringLiteral("side-account-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("account-menu-logout")));
        QVERIFY(!scene.item(QStringLiteral("account-menu-delete")));

        // Cancelling the confirmation leaves the guest signed in.
        scene.click(scene.item(QStringLiteral("account-menu-logout")));
        QTRY_VERIFY(scene.item(QStringLiteral("logout-confirm-cancel")));
        scene.click(scene.item(QStringLiteral("logout-confirm-cancel")));
        QTRY_VERIFY(!scene.item(QStringLiteral("logout-confirm-dialog")));
        QVERIFY(scene.container->account().authStateProvider()->loggedIn());
        QVERIFY(scene.item(QStringLiteral("desktopShell")));

        // Confirming signs the guest out.
        scene.click(scene.item(QStringLiteral("side-account-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("account-menu-logout")));
        scene.click(scene.item(QStringLiteral("account-menu-logout")));
        QTRY_VERIFY(scene.item(QStringLiteral("logout-confirm-ok")));
        scene.click(scene.item(QStringLiteral("logout-confirm-ok")));
        QTRY_VERIFY(!scene.container->account().authStateProvider()->loggedIn());
    }

    void deletingTheShownTaskFromTheBatchMenuOrTheSelectionBarEmptiesThePane()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[4]));

        // The radial menu over two selected rows, the shown one among them.
        scene.click(scene.row(ids[0]));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-action-edit")));
        scene.click(scene.row(ids[0]), Qt::ControlModifier);
        scene.click(scene.row(ids[1]), Qt::ControlModifier);
        scene.click(scene.row(ids[4]), Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-item-delete")));
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("radial-item-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("batch-delete-ok")));
        scene.click(scene.item(QStringLiteral("batch-delete-ok")));
        QTRY_VERIFY(scene.task(ids[0]).deletedAt());
        QTRY_COMPARE(scene.text(QStringLiteral("detail-empty-text")), QStringLiteral("从中间列表选择任务"));
        QVERIFY(!scene.item(QStringLiteral("detail-action-edit")));
        QVERIFY(!scene.item(QStringLiteral("detail-action-done")));
        QVERIFY(!scene.desktop().selectedTask.value());

        // The selection bar, the shown task alone selected.
        scene.click(scene.row(ids[2]));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-action-done")));
        scene.click(scene.row(ids[2]), Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("sel-bar-delete")));
        // The bar slides in before its buttons can be hit.
        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("sel-bar-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("batch-delete-ok")));
        scene.click(scene.item(QStringLiteral("batch-delete-ok")));
        QTRY_VERIFY(scene.task(ids[2]).deletedAt());
        QTRY_COMPARE(scene.text(QStringLiteral("detail-empty-text")), QStringLiteral("从中间列表选择任务"));
        QVERIFY(!scene.item(QStringLiteral("detail-action-done")));
    }

    void filesDroppedOnTheFileManagerGoIntoItsOpenFolder()
    {
        DesktopScene scene;
        const qint64 earlier = scene.addTask(QStringLiteral("上次看过的任务"), kDesktopNow.addDays(1));
        const QString folder = waitFor(scene.db.cabinetDao().createFolder(QStringLiteral("公文"), std::nullopt));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(earlier));
        scene.click(scene.row(earlier));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-task-title")));

        scene.click(scene.item(QStringLiteral("side-nav-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-desktop-view")));
        FmViewState::of(*scene.container).fmSelectedFolderProvider().set(folder);
        QTemporaryDir dir;
        const QString scan = dir.filePath(QStringLiteral("扫描件.pdf"));
        QFile file(scan);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF") == 4);
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("子文件夹")));

        WindowFileInput input(scene.container.get(), AppToast::of(&scene.engine));
        input.hover(true);
        QTRY_VERIFY(scene.item(QStringLiteral("fm-drop-scrim")));
        scene.saveScreen(QStringLiteral("desktop_file_manager_drop_1280_light.png"));
        input.drop({QUrl::fromLocalFile(scan), QUrl::fromLocalFile(dir.filePath(QStringLiteral("子文件夹")))});
        QTRY_VERIFY(!scene.item(QStringLiteral("fm-drop-scrim")));
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已放入「公文」1 个文件 · 跳过 1 项（1 个无法读取）"));
        const std::vector<Attachment> rows = waitFor(scene.db.taskDao().getAllAttachments());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().name(), QStringLiteral("扫描件.pdf"));
        QVERIFY(!rows.front().taskId());
        QCOMPARE(rows.front().folderId(), std::optional<QString>(folder));
    }

    // A file manager's copy (the files, and their paths as text) pasted with Ctrl+V: into a
    // focused text field it is text, over the task detail as over the file manager; only with
    // no text field focused do the files go to the shown screen.
    void aPasteIntoATextFieldIsTextAndNeverFiles()
    {
        DesktopScene scene;
        const qint64 shown = scene.addTask(QStringLiteral("整理会议材料"), kDesktopNow.addDays(1));
        const QString folder = waitFor(scene.db.cabinetDao().createFolder(QStringLiteral("公文"), std::nullopt));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(shown));
        scene.click(scene.row(shown));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-task-title")));

        QTemporaryDir dir;
        const QString scan = dir.filePath(QStringLiteral("扫描件.pdf"));
        QFile file(scan);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF") == 4);
        file.close();
        const auto copyFile = [&scan] {
            auto *mime = new QMimeData;
            mime->setUrls({QUrl::fromLocalFile(scan)});
            mime->setText(scan);
            QGuiApplication::clipboard()->setMimeData(mime);
        };
        const auto attachments = [&scene] { return waitFor(scene.db.taskDao().getAllAttachments()).size(); };

        // The search field of the task column, a task shown beside it.
        copyFile();
        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-search-field"))->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(scene.desktop().search.value(), scan);
        // Whatever the paste set off (a copy, a row) has run.
        settleWorkers();
        settle(scene.db);
        QCOMPARE(attachments(), size_t(0));

        // The summary field of the shown task.
        QTRY_VERIFY(findItem(scene.window.contentItem(), QStringLiteral("detail-summary-field")));
        QQuickItem *summary = findItem(scene.window.contentItem(), QStringLiteral("detail-summary-field"))
                                  ->property("input")
                                  .value<QQuickItem *>();
        summary->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(summary->property("text").toString(), scan);
        settleWorkers();
        settle(scene.db);
        QCOMPARE(attachments(), size_t(0));

        // The folder name field of the file manager, its folder open.
        scene.click(scene.item(QStringLiteral("side-nav-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-desktop-view")));
        FmViewState::of(*scene.container).fmSelectedFolderProvider().set(folder);
        QTRY_VERIFY(scene.item(QStringLiteral("fm-tree-new-btn")));
        scene.click(scene.item(QStringLiteral("fm-tree-new-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-name-field")));
        QQuickItem *name = scene.item(QStringLiteral("fm-name-field"));
        name->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(name->property("text").toString(), scan);
        settleWorkers();
        settle(scene.db);
        QCOMPARE(attachments(), size_t(0));

        // Out of the field (the dialog closed), the files go into the open folder.
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("fm-name-field")));
        QTRY_VERIFY(scene.window.activeFocusItem()
                    && !scene.window.activeFocusItem()->flags().testFlag(QQuickItem::ItemAcceptsInputMethod));
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(attachments(), size_t(1));
        QCOMPARE(waitFor(scene.db.taskDao().getAllAttachments()).front().folderId(), std::optional<QString>(folder));
        QVERIFY(waitFor(scene.db.taskDao().getTaskAttachments(shown)).empty());
        QGuiApplication::clipboard()->clear();
    }

    void filesPastedOrDroppedWhereNothingTakesThemGetAToastAndNoRow()
    {
        DesktopScene scene;
        const qint64 earlier = scene.addTask(QStringLiteral("上次看过的任务"), kDesktopNow.addDays(1));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(earlier));
        scene.click(scene.row(earlier));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-task-title")));
        scene.click(scene.item(QStringLiteral("side-nav-calendar")));
        QTRY_VERIFY(scene.item(QStringLiteral("calendarBoard")));

        // A screenshot on the clipboard, Ctrl+V in the calendar.
        QImage shot(40, 30, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        QGuiApplication::clipboard()->setImage(shot);
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(scene.toastText(), WindowFileInput::unclaimedText());
        scene.saveScreen(QStringLiteral("desktop_calendar_paste_toast_1280_light.png"));

        // A file dropped there is not even read.
        QSignalSpy unclaimed(&scene.container->devices().externalInputProvider(), &ExternalInput::unclaimedDrop);
        QTemporaryDir dir;
        const QString report = dir.filePath(QStringLiteral("报告.docx"));
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("doc") == 3);
        file.close();
        WindowFileInput input(scene.container.get(), AppToast::of(&scene.engine));
        input.drop({QUrl::fromLocalFile(report)});
        QTRY_COMPARE(unclaimed.count(), 1);
        // Whatever the drop set off (a read, a row) has run.
        settleWorkers();
        settle(scene.db);
        QVERIFY(waitFor(scene.db.taskDao().getAllAttachments()).empty());
        QGuiApplication::clipboard()->clear();
    }

    // The year board and the account menu at full size and in a small window: the menu lies
    // inside the window above its card, and no month card's name runs into its total.
    void theYearBoardAndTheAccountMenuFitTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1440 light") << 1440 << 900 << false;
        QTest::newRow("1440 dark") << 1440 << 900 << true;
        QTest::newRow("800") << 800 << 600 << false;
    }

    void theYearBoardAndTheAccountMenuFitTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, dark);
        DesktopScene scene(width, height, dark);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        const QString tag = QStringLiteral("%1x%2_%3").arg(width).arg(height).arg(dark ? "dark" : "light");
        const QRectF window(0, 0, width, height);
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };

        scene.click(scene.item(QStringLiteral("side-account-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("account-menu-logout")));
        const QRectF menu = sceneRect(scene.item(QStringLiteral("account-menu")));
        const QRectF card = sceneRect(scene.item(QStringLiteral("side-account-card")));
        QVERIFY2(window.contains(menu), "the menu lies inside the window");
        QVERIFY2(menu.bottom() <= card.top(), "the menu leaves the account card uncovered");
        for (const QString &footer : {QStringLiteral("side-sync-badge"), QStringLiteral("side-version")})
            QVERIFY2(!menu.intersects(sceneRect(scene.item(footer))), qPrintable(footer));
        scene.saveScreen(QStringLiteral("desktop_account_menu_%1.png").arg(tag));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(width - 5, 5));
        QTRY_VERIFY(!scene.item(QStringLiteral("account-menu-logout")));

        scene.click(scene.item(QStringLiteral("side-nav-calendar")));
        QTRY_VERIFY(scene.item(QStringLiteral("calendarBoard")));
        scene.click(scene.item(QStringLiteral("cal-seg-年")));
        QTRY_VERIFY(scene.item(QStringLiteral("cal-main-year")));
        QVERIFY(scene.waitStill());
        for (int month = 1; month <= 12; ++month) {
            QQuickItem *head = scene.item(QStringLiteral("cal-year-month-%1").arg(month));
            QVERIFY(head);
            QQuickItem *name = nullptr;
            QQuickItem *total = nullptr;
            for (QQuickItem *child : head->childItems()) {
                const QString text = child->property("text").toString();
                if (text == QStringLiteral("%1 月").arg(month))
                    name = child;
                else if (!child->childItems().isEmpty()
                         && child->childItems().first()->property("text").toString().endsWith(QStringLiteral(" 项")))
                    total = child;
            }
            QVERIFY(name && total);
            QVERIFY2(sceneRect(name).right() < sceneRect(total).left(),
                     qPrintable(QStringLiteral("month %1").arg(month)));
        }
        scene.saveScreen(QStringLiteral("desktop_calendar_year_%1.png").arg(tag));
    }

    void rendersTheToDoModeAndASectionWithTheColumnHidden()
    {
        DesktopScene scene;
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        scene.addTask(QStringLiteral("已办结的季度报表"), kDesktopNow.addDays(-4), TaskStatus::done);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(ids[0]));
        scene.click(scene.item(QStringLiteral("desktop-mode-toggle")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-done-head")));
        scene.click(scene.item(QStringLiteral("desktop-done-head")));
        scene.saveScreen(QStringLiteral("desktop_shell_todo_1280_light.png"));
        scene.click(scene.item(QStringLiteral("side-nav-calendar")));
        QTRY_VERIFY(!scene.item(QStringLiteral("mid-column")));
        QTRY_VERIFY(scene.item(QStringLiteral("calendarBoard")));
        scene.saveScreen(QStringLiteral("desktop_shell_calendar_1280_light.png"));

        // Each section change swaps the screen under the header.
        scene.click(scene.item(QStringLiteral("side-nav-dataWeekly")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-view")));
        QTRY_VERIFY(!scene.item(QStringLiteral("calendarBoard")));
        scene.saveScreen(QStringLiteral("desktop_shell_weekly_1280_light.png"));

        scene.click(scene.item(QStringLiteral("side-nav-dataStats")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-stats-body")));
        scene.saveScreen(QStringLiteral("desktop_shell_stats_1280_light.png"));

        scene.click(scene.item(QStringLiteral("side-nav-knowledge")));
        QTRY_VERIFY(scene.item(QStringLiteral("kview-tab-0")));
        scene.saveScreen(QStringLiteral("desktop_shell_knowledge_1280_light.png"));

        scene.click(scene.item(QStringLiteral("side-nav-profile")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-settings-body")));
        QVERIFY(scene.item(QStringLiteral("settings-hub")));
        QTRY_VERIFY(!scene.item(QStringLiteral("weekly-view")));
        scene.saveScreen(QStringLiteral("desktop_shell_settings_1280_light.png"));

        // The records group lists the six modules under their record titles.
        QCOMPARE(scene.item(QStringLiteral("side-nav-moduleDocument"))->property("label").toString(),
                 QStringLiteral("文件收发"));
        QCOMPARE(scene.item(QStringLiteral("side-nav-moduleSchedule"))->property("label").toString(),
                 QStringLiteral("日程"));
        scene.click(scene.item(QStringLiteral("side-nav-moduleMeeting")));
        QCOMPARE(scene.text(QStringLiteral("detail-section-title")), QStringLiteral("会议"));
        QTRY_VERIFY(!scene.item(QStringLiteral("desktop-settings-body")));
        QTRY_VERIFY(scene.item(QStringLiteral("module-list-view")));
        scene.saveScreen(QStringLiteral("desktop_shell_section_1280_light.png"));
        // The header's add button opens an empty record form of the section's module.
        scene.click(scene.item(QStringLiteral("detail-module-add")));
        QTRY_COMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建会议记录"));
    }

    // Also opens a task in the detail pane at each size: its section cards lay out without a
    // binding loop.
    void rendersTheShellAt1280And1440InBothThemes()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected")));
        for (const bool dark : {false, true}) {
            for (const int width : {1280, 1440}) {
                DesktopScene scene(width, 860, dark);
                // The guest's first-run card would take the tap on the first row.
                scene.prefs.setBool(GuestGuideState::kDonePreference, true);
                waitFor(scene.container->account().authStateProvider()->enterAsGuest());
                const qint64 shown = scene.addTask(QStringLiteral("报送年度工作总结材料"), kDesktopNow.addDays(-2),
                                                   TaskStatus::progress, QStringLiteral("公文"));
                scene.addTask(QStringLiteral("周例会纪要整理"), QDateTime(kDesktopNow.date(), QTime(23, 59, 59)),
                              TaskStatus::progress, QStringLiteral("会议"));
                scene.addTask(QStringLiteral("汛期安全检查"), kDesktopNow.addDays(3), TaskStatus::progress,
                              QStringLiteral("外出"));
                scene.addTask(QStringLiteral("申领办公用品"), kDesktopNow.addDays(5));
                scene.addTask(QStringLiteral("合同用章登记"), kDesktopNow.addDays(8), TaskStatus::progress,
                              QStringLiteral("用章"));
                scene.addTask(QStringLiteral("已办结的季度报表"), kDesktopNow.addDays(-4), TaskStatus::done);
                waitFor(scene.db.scanOverdue());
                QVERIFY(scene.load());
                QTRY_VERIFY(scene.row(shown));
                scene.click(scene.row(shown));
                QTRY_VERIFY(scene.item(QStringLiteral("detail-task-title")));
                // The page behind the columns is frosted only where the renderer can blur;
                // elsewhere (the software renderer of ctest's runs) the blur is never made and
                // the tint alone lies over the page. Where it blurs, the frost is one opaque
                // picture with the tint in it: no second window-sized layer blended on each
                // frame, and the painted page under it is not drawn.
                QQuickItem *frost = findItem(scene.window.contentItem(), QStringLiteral("desktopFrost"));
                QVERIFY(frost);
                QCOMPARE(frost->property("active").toBool(), Theme::rendererCanBlur());
                auto *frostItem = frost->property("item").value<QQuickItem *>();
                QCOMPARE(frostItem != nullptr, Theme::rendererCanBlur());
                QQuickItem *tint = findItem(scene.window.contentItem(), QStringLiteral("desktopFrostTint"));
                QVERIFY(tint);
                if (frostItem) {
                    QCOMPARE(frostItem->objectName(), QStringLiteral("frostedBackdrop"));
                    QCOMPARE(frostItem->property("tint").value<QColor>(), tint->property("color").value<QColor>());
                    QTRY_VERIFY(frostItem->property("hasPicture").toBool());
                    QVERIFY(!tint->isVisible());
                } else {
                    QVERIFY(tint->isVisible());
                }
                QQuickItem *painted = findItem(findItem(scene.window.contentItem(), QStringLiteral("desktopShell")),
                                               QStringLiteral("pageBackdrop"));
                QVERIFY(painted);
                QCOMPARE(painted->isVisible(), frostItem == nullptr);
                scene.saveScreen(QStringLiteral("desktop_shell_%1_%2.png")
                                     .arg(width)
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
            }
        }
    }
};

LEDRA_QTEST_MAIN(DesktopShellTest)
#include "desktop_shell_test.moc"
