// Drives the real task detail page over a container on a temporary database: "任务不存在",
// completing and undoing from the action bar, adding and deleting stages through their
// dialogs, a stage's summary shown as soon as it is saved, stage pills that follow the
// progress and not the focused stage, a phone's strip that shows its card whole, the
// highlighted stage always the card shown and the one written to, a work summary typed and
// saved after the idle pause that is there again when the page is opened anew, category
// fields typed key by key from the detail, and the stored section order. Renders the page
// for the gallery.
#include "app/find_item.h"
#include "core/db/task_dao.h"
#include "core/models/checklist_item.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "core/rules/notify_templates.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/sync_settings_rows.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/tasks/detail/cards/task_detail_summary_state.h"
#include "providers/monotonic_status.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"
#include "support/shown_as_typed.h"
#include "support/typed_keys.h"
#include "stage_strip_checks.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 0));

// A container over a fresh database, hand-moved timers, and one window in which the page is
// made (again and again, as the route would make it).
class Scene : public ScreenScene
{
public:
    Scene(int width = 400, int height = 860, bool dark = false) : ScreenScene(width, height, dark, kNow)
    {
        makeContainer();
    }

    qint64 addTask(const QString &name, const QDateTime &deadline, const QString &category = QStringLiteral("任务"),
                   const QString &summary = {}, const std::optional<QString> &department = {})
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kNow, deadline, TaskStatus::progress, TaskPriority::mid);
        task.category = category;
        task.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        task.updatedAt = QDateTime(QDate(2026, 3, 3), QTime(17, 20));
        if (!summary.isEmpty())
            task.workSummary = summary;
        task.department = department;
        return waitFor(db.taskDao().insertTask(task));
    }

    // A multi-stage task due in nine days: its id, then its stage ids ("阶段1", then `later`).
    std::pair<qint64, QStringList> addStagedTask(const QString &name, const QStringList &later)
    {
        const qint64 id = addTask(name, kNow.addDays(9));
        const QString key = QString::number(id);
        QStringList stages{::waitFor(enableMultiStages(db, key))->firstStageId()};
        for (const QString &stage : later)
            stages << ::waitFor(addStage(db, key, stage)).stageId;
        return {id, stages};
    }

    bool open(qint64 taskId, const QString &waitFor = QStringLiteral("detail-action-bar"),
              const QString &file = QStringLiteral("TaskDetailPage.qml"), QVariantMap properties = {})
    {
        close();
        properties.insert(QStringLiteral("taskId"), taskId);
        return load(QStringLiteral("pages/tasks/detail/") + file, properties) && waitShown(waitFor);
    }

    void close() { closePage(); }

    bool click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        return ScreenScene::click(name, Qt::NoModifier, button);
    }

    // The item named `name` inside the card of the stage.
    QQuickItem *inStage(const QString &stageId, const QString &name) const
    {
        QQuickItem *card = item(QStringLiteral("stage-card-") + stageId);
        return card ? findShownItem(card, name) : nullptr;
    }

    bool clickItem(QQuickItem *target, const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        if (!target) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        return ScreenScene::click(target, Qt::NoModifier, button);
    }

    void type(const QString &field, const QString &value) { typeInto(item(field), field, value); }

    void typeInto(QQuickItem *fieldItem, const QString &field, const QString &value)
    {
        QVERIFY2(fieldItem, qPrintable(field));
        QQuickItem *editor = findShownItem(fieldItem, QStringLiteral("formTextEditor"));
        QVERIFY2(editor, qPrintable(field));
        editor->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(value);
        QCoreApplication::sendEvent(editor, &event);
    }

protected:
    // Only what scrolls up and down, and only when it has more than it shows, is moved; the
    // item comes to a third of its height.
    void bringIntoView(QQuickItem *target) override
    {
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable") || up->property("flickableDirection").toInt() == 1)
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal maxY = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            if (up->property("contentHeight").toReal() > up->height())
                up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 3, 0, maxY));
        }
    }
};

}  // namespace

class TaskDetailPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(QDir().mkpath(screensDir()));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void anIdThatNoTaskHasShowsThatTheTaskDoesNotExist()
    {
        Scene scene;
        QVERIFY(scene.open(404, QStringLiteral("detail-missing")));
        QCOMPARE(scene.text(QStringLiteral("detail-missing")), QStringLiteral("任务不存在"));
        QCOMPARE(scene.text(QStringLiteral("detail-page-title")), QStringLiteral("任务详情"));
        QVERIFY(!scene.item(QStringLiteral("detail-action-bar")));
    }

    void completingSwitchesTheBarAndUndoingSwitchesItBack()
    {
        Scene scene;
        const qint64 id = scene.addTask(QStringLiteral("报送季度统计"), kNow.addDays(3));
        QVERIFY(scene.open(id));
        QCOMPARE(scene.text(QStringLiteral("detail-title")), QStringLiteral("报送季度统计"));
        QVERIFY(scene.item(QStringLiteral("detail-action-edit")));
        QVERIFY(!scene.item(QStringLiteral("detail-action-delete")));

        QVERIFY(scene.click(QStringLiteral("detail-action-done")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-action-undo")));
        QVERIFY(scene.item(QStringLiteral("detail-action-delete")));
        QVERIFY(scene.queuedToast(QStringLiteral("已办结")));
        QCOMPARE(waitFor(scene.db.taskDao().getById(id))->status(), TaskStatus::done);

        QVERIFY(scene.click(QStringLiteral("detail-action-undo")));
        QTRY_COMPARE(waitFor(scene.db.taskDao().getById(id))->status(), TaskStatus::progress);
        // The page has taken the write back (and started its hold-back) before time moves on.
        settle(scene.db);
        scene.timers.advance(kDoneHoldBackMs);
        QTRY_VERIFY(scene.item(QStringLiteral("detail-action-done")));
        QVERIFY(scene.item(QStringLiteral("detail-action-edit")));
        QVERIFY(scene.queuedToast(QStringLiteral("已撤销办结")));
        QCOMPARE(waitFor(scene.db.taskDao().getById(id))->status(), TaskStatus::progress);
    }

    void aNameAndSummaryWithMarkupCharactersShowAsTyped()
    {
        Scene scene;
        const QString name = QStringLiteral("<b>合同</b> &amp; R&D");
        const QString summary = QStringLiteral("<i>已核</i> <br>第二页 &lt;");
        const qint64 id = scene.addTask(name, kNow.addDays(3), QStringLiteral("任务"), summary);
        QVERIFY(scene.open(id));
        QCOMPARE(scene.text(QStringLiteral("detail-title")), name);
        QQuickItem *page = scene.window.contentItem();
        QVERIFY(showsPlainText(page, name));
        QCOMPARE(textsReadingAsMarkup(page, QStringLiteral("<b>合同")), QStringList());
        QCOMPARE(textsReadingAsMarkup(page, QStringLiteral("<i>已核")), QStringList());
    }

    void deletingADoneTaskAsksFirstAndMovesItToTheRecycleBin()
    {
        Scene scene;
        const qint64 id = scene.addTask(QStringLiteral("旧台账"), kNow.addDays(-1));
        waitFor(scene.db.taskDao().updateStatus(id, TaskStatus::done, kNow));
        QVERIFY(scene.open(id, QStringLiteral("detail-action-delete")));
        QVERIFY(scene.click(QStringLiteral("detail-action-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-delete-dialog")));
        QVERIFY(scene.click(QStringLiteral("detail-delete-cancel")));
        QTRY_VERIFY(!scene.item(QStringLiteral("detail-delete-dialog")));
        QVERIFY(!waitFor(scene.db.taskDao().getById(id))->deletedAt());

        QVERIFY(scene.click(QStringLiteral("detail-action-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-delete-confirm")));
        QVERIFY(scene.click(QStringLiteral("detail-delete-confirm")));
        QTRY_VERIFY(waitFor(scene.db.taskDao().getById(id))->deletedAt().has_value());
        QTRY_VERIFY(scene.queuedToast(QStringLiteral("已移入回收站")));
    }

    void editOpensTheEditSheetOnTheTask()
    {
        Scene scene;
        const qint64 id = scene.addTask(QStringLiteral("核对名单"), kNow.addDays(2));
        QVERIFY(scene.open(id));
        QVERIFY(scene.click(QStringLiteral("detail-action-edit")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
        auto titleText = [&] {
            QQuickItem *field = scene.item(QStringLiteral("task-edit-name-field"));
            QQuickItem *editor = field ? findItem(field, QStringLiteral("formTextEditor")) : nullptr;
            return editor ? editor->property("text").toString() : QString();
        };
        QTRY_COMPARE(titleText(), QStringLiteral("核对名单"));
    }

    // The desktop pane's form: the title edits in place on a double click, and a deletion
    // tells the pane instead of closing a page.
    void thePanesTitleEditsInPlaceAndADeletionTellsThePane()
    {
        Scene scene(900, 800);
        const qint64 id = scene.addTask(QStringLiteral("旧标题"), kNow.addDays(-2));
        QVERIFY(scene.open(id, QStringLiteral("elevated-detail-header"), QStringLiteral("TaskDetailBody.qml"),
                           {{QStringLiteral("elevated"), true}}));
        QQuickItem *title = scene.item(QStringLiteral("detail-task-title"));
        QVERIFY(title);
        const QPoint at = title->mapToScene(QPointF(20, title->height() / 2)).toPoint();
        QTest::mouseDClick(&scene.window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(scene.item(QStringLiteral("detail-title-field")));
        QQuickItem *editor =
            findShownItem(scene.item(QStringLiteral("detail-title-field")), QStringLiteral("formTextEditor"));
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("旧标题"));
        editor->setProperty("text", QStringLiteral("  新标题 "));
        QVERIFY(scene.click(QStringLiteral("detail-title-save")));
        QTRY_COMPARE(waitFor(scene.db.taskDao().getById(id))->name(), QStringLiteral("新标题"));
        QTRY_COMPARE(scene.text(QStringLiteral("detail-task-title")), QStringLiteral("新标题"));
        QVERIFY(scene.queuedToast(QStringLiteral("标题已保存")));

        waitFor(scene.db.taskDao().updateStatus(id, TaskStatus::done, kNow));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-action-delete")));
        QSignalSpy deleted(scene.page(), SIGNAL(deleted()));
        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);
        QVERIFY(scene.click(QStringLiteral("detail-action-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-delete-confirm")));
        QVERIFY(scene.click(QStringLiteral("detail-delete-confirm")));
        QTRY_COMPARE(deleted.count(), 1);
        QCOMPARE(pops.count(), 0);
    }

    void stagesAreAddedAndDeletedThroughTheirDialogs()
    {
        Scene scene;
        const qint64 id = scene.addTask(QStringLiteral("筹办培训班"), kNow.addDays(9));
        QVERIFY(scene.open(id));
        QVERIFY(scene.click(QStringLiteral("stage-mode-multi")));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-add-tab")));
        QVERIFY(scene.item(QStringLiteral("stage-pageview")));

        QVERIFY(scene.click(QStringLiteral("stage-add-tab")));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-name-field")));
        QTRY_COMPARE(findShownItem(scene.item(QStringLiteral("stage-name-field")), QStringLiteral("formTextEditor"))
                         ->property("text")
                         .toString(),
                     QStringLiteral("阶段2"));
        QVERIFY(scene.click(QStringLiteral("stage-name-ok")));
        QTRY_COMPARE(scene.container->tasks().taskStagesCacheProvider().record(QString::number(id))->list().size(), 2);
        const QString first0 =
            scene.container->tasks().taskStagesCacheProvider().record(QString::number(id))->list().at(0).id();
        const QString second =
            scene.container->tasks().taskStagesCacheProvider().record(QString::number(id))->list().at(1).id();
        QTRY_VERIFY(scene.item(QStringLiteral("stage-tab-") + second));
        // Neither stage has a done row: the first is the one in hand, the new one has not begun.
        QCOMPARE(scene.text(QStringLiteral("stage-pill-") + first0), QStringLiteral("进行中"));
        QCOMPARE(scene.text(QStringLiteral("stage-pill-") + second), QStringLiteral("未开始"));

        // A right click on the tab offers its actions; deleting asks first.
        QVERIFY(scene.click(QStringLiteral("stage-tab-") + second, Qt::RightButton));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-action-delete")));
        QVERIFY(scene.click(QStringLiteral("stage-action-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-delete-confirm")));
        QVERIFY(scene.click(QStringLiteral("stage-delete-confirm")));
        QTRY_COMPARE(scene.container->tasks().taskStagesCacheProvider().record(QString::number(id))->list().size(), 1);
        QTRY_VERIFY(!scene.item(QStringLiteral("stage-tab-") + second));
        QVERIFY(scene.queuedToast(QStringLiteral("已删除「阶段2」，内容已迁移到「阶段1」")));

        // With one stage left the delete row is disabled: the sheet closes on nothing.
        const QString first =
            scene.container->tasks().taskStagesCacheProvider().record(QString::number(id))->list().at(0).id();
        QVERIFY(scene.click(QStringLiteral("stage-tab-") + first, Qt::RightButton));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-action-delete")));
        QVERIFY(scene.click(QStringLiteral("stage-action-delete")));
        // No confirmation comes: a time in which it would be made.
        QTest::qWait(50);
        QVERIFY(!scene.item(QStringLiteral("stage-delete-confirm")));
        QCOMPARE(scene.container->tasks().taskStagesCacheProvider().record(QString::number(id))->list().size(), 1);
    }

    void aSummaryTypedAndLeftForAMomentIsThereWhenThePageOpensAgain()
    {
        Scene scene;
        const qint64 id = scene.addTask(QStringLiteral("整理会议纪要"), kNow.addDays(2));
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("summary-empty-guide")));
        QCOMPARE(scene.text(QStringLiteral("summary-edit-entry")), QStringLiteral("记录"));
        QVERIFY(scene.click(QStringLiteral("summary-edit-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-summary-field")));
        scene.type(QStringLiteral("detail-summary-field"), QStringLiteral("纪要已整理并报送办公室"));
        scene.timers.advance(TaskDetailSummaryState::kIdleCommitMs);
        QTRY_VERIFY(!scene.item(QStringLiteral("detail-summary-field")));
        QTRY_COMPARE(scene.text(QStringLiteral("summary-text")), QStringLiteral("纪要已整理并报送办公室"));
        QVERIFY(scene.queuedToast(QStringLiteral("工作小结已保存")));

        scene.close();
        QVERIFY(scene.open(id, QStringLiteral("summary-text")));
        QCOMPARE(scene.text(QStringLiteral("summary-text")), QStringLiteral("纪要已整理并报送办公室"));
        QCOMPARE(scene.text(QStringLiteral("summary-edit-entry")), QStringLiteral("编辑"));
    }

    void aStageSummaryShowsAsSoonAsItIsSaved()
    {
        Scene scene(1280, 900);
        const auto [id, stages] = scene.addStagedTask(QStringLiteral("筹办培训班"), {QStringLiteral("实施期")});
        const QString second = stages.at(1);
        QVERIFY(scene.open(id, QStringLiteral("stage-card-") + second));
        QTRY_VERIFY(scene.inStage(second, QStringLiteral("summary-empty-guide")));

        QVERIFY(scene.clickItem(scene.inStage(second, QStringLiteral("summary-edit-entry")),
                                QStringLiteral("summary-edit-entry")));
        QTRY_VERIFY(scene.inStage(second, QStringLiteral("detail-summary-field")));
        scene.typeInto(scene.inStage(second, QStringLiteral("detail-summary-field")),
                       QStringLiteral("detail-summary-field"), QStringLiteral("学员报到 46 人"));
        scene.timers.advance(TaskDetailSummaryState::kIdleCommitMs);
        QTRY_VERIFY(scene.queuedToast(QStringLiteral("工作小结已保存")));
        QTRY_VERIFY(scene.inStage(second, QStringLiteral("summary-text")));
        QCOMPARE(scene.inStage(second, QStringLiteral("summary-text"))->property("text").toString(),
                 QStringLiteral("学员报到 46 人"));
        QCOMPARE(scene.inStage(second, QStringLiteral("summary-edit-entry"))->property("text").toString(),
                 QStringLiteral("编辑"));
        // The stage's summary shows its own time, not the task's (last changed 03-03 17:20).
        QCOMPARE(scene.inStage(second, QStringLiteral("summary-meta"))->property("text").toString(),
                 QStringLiteral("更新于 03-04 10:00"));
        // An hour later the first stage's summary is written: each stage keeps its own time.
        scene.clock.advanceMillis(3600 * 1000);
        const QString first = stages.at(0);
        QVERIFY(scene.clickItem(scene.inStage(first, QStringLiteral("summary-edit-entry")),
                                QStringLiteral("summary-edit-entry")));
        QTRY_VERIFY(scene.inStage(first, QStringLiteral("detail-summary-field")));
        scene.typeInto(scene.inStage(first, QStringLiteral("detail-summary-field")),
                       QStringLiteral("detail-summary-field"), QStringLiteral("教室已落实"));
        scene.timers.advance(TaskDetailSummaryState::kIdleCommitMs);
        QTRY_VERIFY(scene.inStage(first, QStringLiteral("summary-text")));
        QTRY_COMPARE(scene.inStage(first, QStringLiteral("summary-meta"))->property("text").toString(),
                     QStringLiteral("更新于 03-04 11:00"));
        QCOMPARE(scene.inStage(second, QStringLiteral("summary-meta"))->property("text").toString(),
                 QStringLiteral("更新于 03-04 10:00"));
    }

    // A stage card scrolls its own list of sections: the summary's editor, opened from a title
    // row at the foot of what the card shows, comes into view with its save button.
    void aStageSummaryEditorOpenedAtTheCardsFootComesIntoView()
    {
        Scene scene(1366, 768);
        const auto [id, stages] = scene.addStagedTask(QStringLiteral("筹办培训班"), {QStringLiteral("实施期")});
        const QString first = stages.at(0);
        QList<ChecklistItem> rows;
        for (int i = 1; i <= 14; ++i)
            rows << ChecklistItem(QStringLiteral("c%1").arg(i), QStringLiteral("筹备事项 %1").arg(i), false, {}, {},
                                  first);
        waitFor(scene.db.taskDao().saveChecklist(id, rows));
        QVERIFY(scene.open(id, QStringLiteral("stage-card-") + first));
        QTRY_VERIFY(scene.inStage(first, QStringLiteral("summary-empty-guide")));
        QQuickItem *list = scene.item(QStringLiteral("stage-sections-") + first);
        QQuickItem *entry = scene.inStage(first, QStringLiteral("summary-edit-entry"));
        QVERIFY(list && entry);
        QVERIFY(scene.waitPolished());
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        // What the list shows of itself in the window (the page around the card may scroll too),
        // above the page's action bar.
        QQuickItem *bar = scene.item(QStringLiteral("detail-action-bar"));
        const qreal barTop = bar ? bar->mapToScene(QPointF(0, 0)).y() : scene.window.height();
        const auto shownArea = [&] {
            const QRectF listArea = list->mapRectToScene(list->boundingRect());
            return listArea.intersected(
                QRectF(0, 0, scene.window.width(), std::min<qreal>(scene.window.height(), barTop)));
        };
        const auto shown = [&](QQuickItem *item) {
            const QRectF box = item->mapRectToScene(item->boundingRect());
            return box.top() >= shownArea().top() - 0.5 && box.bottom() <= shownArea().bottom() + 0.5;
        };
        // The list scrolled so that the summary's title row is the last thing it shows.
        const qreal entryBottom = entry->mapToItem(content, QPointF(0, entry->height())).y();
        const qreal shownHeight = shownArea().bottom() - list->mapToScene(QPointF(0, 0)).y();
        QVERIFY(entryBottom > shownHeight);
        list->setProperty("contentY", entryBottom + 2 - shownHeight);
        QVERIFY(scene.waitPolished());
        QVERIFY(shown(entry));
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier,
                          entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
        QTRY_VERIFY(scene.inStage(first, QStringLiteral("detail-summary-save")));
        QQuickItem *save = scene.inStage(first, QStringLiteral("detail-summary-save"));
        QQuickItem *field = scene.inStage(first, QStringLiteral("detail-summary-field"));
        QTRY_VERIFY(shown(save));
        QVERIFY(shown(field));
        QVERIFY(scene.shot(QStringLiteral("task_detail_stage_summary_editor_1366x768")));
    }

    // The pills read the stages' progress: focusing another stage moves the outline, not them.
    void stagePillsFollowTheProgressNotTheFocusedStage()
    {
        Scene scene(1280, 900);
        const auto [id, stages] =
            scene.addStagedTask(QStringLiteral("专项整治"), {QStringLiteral("整改"), QStringLiteral("验收")});
        const QString first = stages.at(0), second = stages.at(1), third = stages.at(2);
        // The first stage done, the second half done, the last one untouched or done.
        auto saveRows = [&](bool lastDone) {
            waitFor(scene.db.taskDao().saveChecklist(
                id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("摸排"), true, {}, {}, first),
                     ChecklistItem(QStringLiteral("c2"), QStringLiteral("下发整改单"), true, {}, {}, second),
                     ChecklistItem(QStringLiteral("c3"), QStringLiteral("复查"), false, {}, {}, second),
                     ChecklistItem(QStringLiteral("c4"), QStringLiteral("验收会"), lastDone, {}, {}, third)}));
        };
        saveRows(false);
        QVERIFY(scene.open(id, QStringLiteral("stage-card-") + third));
        const QStringList expected{QStringLiteral("已完成"), QStringLiteral("进行中"), QStringLiteral("未开始")};
        auto pills = [&] {
            return QStringList{scene.text(QStringLiteral("stage-pill-") + first),
                               scene.text(QStringLiteral("stage-pill-") + second),
                               scene.text(QStringLiteral("stage-pill-") + third)};
        };
        QTRY_COMPARE(pills(), expected);
        for (const QString &stage : {third, first, second}) {
            QVERIFY(scene.click(QStringLiteral("stage-tab-") + stage));
            QTRY_VERIFY(scene.item(QStringLiteral("stage-card-") + stage)->property("focused").toBool());
            QCOMPARE(pills(), expected);
        }

        // Work on the last stage ends the one left unfinished before it.
        saveRows(true);
        QTRY_COMPARE(pills(),
                     (QStringList{QStringLiteral("已完成"), QStringLiteral("已结束"), QStringLiteral("已完成")}));
    }

    // On a phone the strip is narrower than a card: each card narrows to it and shows whole,
    // the first at once and the next one when its tab is picked.
    void aPhonesStageStripShowsItsCardWhole()
    {
        Scene scene(400, 860);
        const auto [id, stages] = scene.addStagedTask(QStringLiteral("筹办培训班"), {QStringLiteral("实施期")});
        const QString first = stages.at(0), second = stages.at(1);
        QVERIFY(scene.open(id, QStringLiteral("stage-card-") + first));
        QQuickItem *strip = scene.item(QStringLiteral("stage-pageview"));
        QVERIFY(strip);
        auto shownWhole = [&](const QString &stageId) {
            QQuickItem *card = scene.item(QStringLiteral("stage-card-") + stageId);
            if (!card || card->childItems().isEmpty())
                return false;
            QQuickItem *frame = card->childItems().first();
            const QPointF left = frame->mapToItem(strip, QPointF(0, 0));
            const QPointF right = frame->mapToItem(strip, QPointF(frame->width(), 0));
            return left.x() >= -0.5 && right.x() <= strip->width() + 0.5;
        };
        QTRY_VERIFY(shownWhole(first));
        QVERIFY(scene.shot(QStringLiteral("task_detail_stages_400_light")));
        QVERIFY(scene.click(QStringLiteral("stage-tab-") + second));
        QTRY_VERIFY(shownWhole(second));
    }

    // On a phone the strip shows one card at a time. After a sideways wheel against the strip's
    // start and a stage added through its dialog, the highlighted tab is the stage whose card
    // is shown, and a notify template applied in that card goes to that stage. Tabs picked
    // show their stage's card, and a remark typed there goes to that stage.
    void theHighlightedStageIsTheCardShownAndTakesItsWrites()
    {
        Scene scene(420, 860);
        waitFor(writeSettingRow(
            scene.db, QString::fromLatin1(kNotifyTemplatesSettingKey),
            encodeNotifyTemplates(
                {NotifyTemplate{QStringLiteral("nt1"), QStringLiteral("报送"), {{QStringLiteral("财政局"), {}}}}})));
        const auto [id, stages] = scene.addStagedTask(QStringLiteral("年度预算报送"), {});
        const QString key = QString::number(id);
        const QString first = stages.at(0);
        QVERIFY(scene.open(id, QStringLiteral("stage-card-") + first));
        // A mouse's sideways wheel, turned against the strip's start, moves nothing.
        QQuickItem *strip = scene.item(QStringLiteral("stage-pageview"));
        const QPoint over = strip->mapToScene(QPointF(strip->width() / 2, 300)).toPoint();
        QWheelEvent wheel(over, scene.window.mapToGlobal(over), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&scene.window, &wheel);
        // The strip has taken the wheel (and calls itself moving from then on).
        QTRY_VERIFY(strip->property("moving").toBool());

        QVERIFY(scene.click(QStringLiteral("stage-add-tab")));
        QTRY_VERIFY(scene.item(QStringLiteral("stage-name-field")));
        QQuickItem *nameEditor =
            findShownItem(scene.item(QStringLiteral("stage-name-field")), QStringLiteral("formTextEditor"));
        QTRY_VERIFY(nameEditor->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(typeKeyByKey(scene.window, QStringLiteral("审核报送")));
        QVERIFY(scene.click(QStringLiteral("stage-name-ok")));
        QTRY_COMPARE(scene.container->tasks().taskStagesCacheProvider().record(key)->list().size(), 2);
        const QString added = scene.container->tasks().taskStagesCacheProvider().record(key)->list().at(1).id();
        QCOMPARE(scene.container->tasks().taskStagesCacheProvider().record(key)->list().at(1).name(),
                 QStringLiteral("审核报送"));
        const QStringList both{first, added};
        QTRY_VERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, added));
        QCOMPARE(stageStripView(scene.window.contentItem(), both).whole, QStringList{added});

        QVERIFY(scene.clickItem(scene.inStage(added, QStringLiteral("partners-template-entry")),
                                QStringLiteral("partners-template-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-apply-0")));
        QVERIFY(scene.click(QStringLiteral("notify-template-apply-0")));
        QTRY_COMPARE(storedStageRecord(scene.db, id)->notices().value(added).size(), 1);
        QVERIFY(storedStageRecord(scene.db, id)->notices().value(first).isEmpty());
        QVERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, added));

        QVERIFY(scene.click(QStringLiteral("stage-tab-") + first));
        QTRY_VERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, first));
        QCOMPARE(stageStripView(scene.window.contentItem(), both).whole, QStringList{first});

        QVERIFY(scene.click(QStringLiteral("stage-tab-") + added));
        QTRY_VERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, added));
        QCOMPARE(stageStripView(scene.window.contentItem(), both).whole, QStringList{added});

        QVERIFY(scene.clickItem(scene.inStage(added, QStringLiteral("remark-empty-entry")),
                                QStringLiteral("remark-empty-entry")));
        QTRY_VERIFY(scene.inStage(added, QStringLiteral("detail-remark-field")));
        QTRY_VERIFY(
            findShownItem(scene.inStage(added, QStringLiteral("detail-remark-field")), QStringLiteral("formTextEditor"))
                ->hasActiveFocus());
        QVERIFY(typeKeyByKey(scene.window, QStringLiteral("口径 v2")));
        QVERIFY(scene.clickItem(scene.inStage(added, QStringLiteral("detail-remark-save")),
                                QStringLiteral("detail-remark-save")));
        QTRY_COMPARE(storedStageRecord(scene.db, id)->remark().value(added), QStringLiteral("口径 v2"));
        QCOMPARE(storedStageRecord(scene.db, id)->remark().value(first), QString());
        QVERIFY(highlightedStageShowsWhole(scene.window.contentItem(), both, added));
        QVERIFY(scene.shot(QStringLiteral("task_detail_stages_picked_420")));
    }

    // The fields card only shows the category's fields; they are typed in the edit sheet that
    // "编辑" opens over the detail. A stored value loads into its field and keeps each key
    // added to it; the other field takes each key typed; the save stores both and the card
    // shows them.
    void categoryFieldsTypedFromTheDetailAreStoredAndShownOnItsCard_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("会议") << QStringLiteral("会议") << QStringLiteral("王芳")
                              << QStringList{QStringLiteral("、Li Lei"), QStringLiteral("B-301")};
        QTest::newRow("外出") << QStringLiteral("外出") << QStringLiteral("合肥")
                              << QStringList{QStringLiteral(" 2 days"), QStringLiteral("赵明")};
        QTest::newRow("用章") << QStringLiteral("用章") << QStringLiteral("公章")
                              << QStringList{QStringLiteral("+seal"), QStringLiteral("12")};
        QTest::newRow("物资") << QStringLiteral("物资") << QStringLiteral("A4")
                              << QStringList{QStringLiteral(" 纸"), QStringLiteral("30")};
        QTest::newRow("公文") << QStringLiteral("公文") << QStringLiteral("办字")
                              << QStringList{QStringLiteral("-2026-15"), QStringLiteral("2026-12-15")};
        QTest::newRow("文件收发") << QStringLiteral("文件收发") << QStringLiteral("财")
                                  << QStringList{QStringLiteral("〔2026〕7号"), QStringLiteral("abc")};
    }

    void categoryFieldsTypedFromTheDetailAreStoredAndShownOnItsCard()
    {
        QFETCH(QString, category);
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        Scene scene(420, 860);
        const QStringList labels = taskFieldKeysFor(category);
        QCOMPARE(labels.size(), typed.size());
        const qint64 id = scene.addTask(QStringLiteral("登记") + category, kNow.addDays(2), category);
        waitFor(saveTaskCustomFields(scene.db, QString::number(id), TaskFieldValues{{labels[0], stored}}));
        QVERIFY(scene.open(id, QStringLiteral("detail-cf-") + labels[0]));

        QVERIFY(scene.click(QStringLiteral("detail-action-edit")));
        const QStringList expected{stored + typed[0], typed[1]};
        for (int i = 0; i < labels.size(); ++i) {
            const QString field = QStringLiteral("task-edit-field-") + labels[i];
            QTRY_COMPARE(scene.text(field), i == 0 ? stored : QString());
            QVERIFY(scene.click(field));
            QQuickItem *editor = findShownItem(scene.item(field), QStringLiteral("formTextEditor"));
            QTRY_VERIFY2(editor && editor->hasActiveFocus(), qPrintable(field));
            QTest::keyClick(&scene.window, Qt::Key_End);
            QVERIFY2(typeKeyByKey(scene.window, typed[i]), qPrintable(field));
            QCOMPARE(editor->property("text").toString(), expected[i]);
        }
        QVERIFY(scene.click(QStringLiteral("task-edit-save")));
        QTRY_VERIFY(!scene.item(QStringLiteral("task-edit-sheet")));
        const TaskFieldsMap fields = waitFor(getTaskFieldsOnce(scene.db));
        for (int i = 0; i < labels.size(); ++i) {
            QCOMPARE(fields.value(QString::number(id)).value(labels[i]), expected[i]);
            QTRY_VERIFY(showsPlainText(scene.item(QStringLiteral("detail-cf-") + labels[i]), expected[i]));
        }
    }

    void theStoredSectionOrderIsShownAndADragStoresANewOne()
    {
        Scene scene;
        waitFor(writeSettingRow(scene.db, QStringLiteral("sync_kv_detail_section_order"),
                                QStringLiteral(R"({"v":1,"order":["summary","partners","checklist","evidence"]})")));
        const qint64 id = scene.addTask(QStringLiteral("排序"), kNow.addDays(2));
        QVERIFY(scene.open(id));
        auto top = [&](const char *key) {
            QQuickItem *slot = scene.item(QStringLiteral("detail-module-") + QString::fromLatin1(key));
            return slot ? slot->mapToScene(QPointF(0, 0)).y() : -1.0;
        };
        QTRY_VERIFY(top("summary") >= 0 && top("summary") < top("partners"));
        QVERIFY(top("partners") < top("checklist") && top("checklist") < top("evidence"));

        // Dragging the last card's title row above the first.
        QQuickItem *evidence = scene.item(QStringLiteral("detail-module-evidence"));
        QQuickItem *handle = findShownItem(evidence, QStringLiteral("section-title-row"));
        QVERIFY(handle);
        const QPoint from = handle->mapToScene(QPointF(40, handle->height() / 2)).toPoint();
        const QPoint to(from.x(), int(top("summary")) - 10);
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(&scene.window, QPoint(from.x(), from.y() + (to.y() - from.y()) * step / 8));
        QTRY_VERIFY(scene.item(QStringLiteral("section-drag-copy")));
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, to);
        QTRY_COMPARE(
            waitFor(readSettingRow(scene.db, QStringLiteral("sync_kv_detail_section_order"))),
            std::optional<QString>(QStringLiteral(R"({"v":1,"order":["evidence","summary","partners","checklist"]})")));
        QTRY_VERIFY(top("evidence") >= 0 && top("evidence") < top("summary"));
    }

    void gallery()
    {
        for (const int width : {400, 1280}) {
            for (const bool dark : {false, true}) {
                Scene scene(width, width == 400 ? 860 : 900, dark);
                const qint64 id = scene.addTask(
                    QStringLiteral("全市防汛应急演练筹备"), kNow.addDays(3), QStringLiteral("会议"),
                    QStringLiteral("已完成演练方案初稿并送应急局会签；联络水务、气象等 6 个单位确认参演人员；"
                                   "现场点位踏勘 2 处，下周一前报分管领导审定。"),
                    QStringLiteral("应急办"));
                waitFor(saveTaskCustomFields(
                    scene.db, QString::number(id),
                    TaskFieldValues{{QStringLiteral("参会人员"), QStringLiteral("各成员单位分管负责人")},
                                    {QStringLiteral("会议地点"), QStringLiteral("市应急指挥中心")}}));
                if (width == 1280) {
                    const QString key = QString::number(id);
                    waitFor(enableMultiStages(scene.db, key));
                    const AddedStage drill = waitFor(addStage(scene.db, key, QStringLiteral("演练实施")));
                    waitFor(addStage(scene.db, key, QStringLiteral("总结评估")));
                    waitFor(setStageSummary(scene.db, key, drill.stageId, QStringLiteral("脚本已定稿，周四彩排。")));
                    waitFor(scene.db.taskDao().saveChecklist(
                        id,
                        {ChecklistItem(QStringLiteral("c1"), QStringLiteral("方案会签"), true),
                         ChecklistItem(QStringLiteral("c2"), QStringLiteral("点位踏勘"), true),
                         ChecklistItem(QStringLiteral("c3"), QStringLiteral("彩排"), false, {}, {}, drill.stageId)}));
                }
                QVERIFY(scene.open(id, QStringLiteral("detail-custom-fields")));
                QTRY_VERIFY(scene.item(QStringLiteral("summary-text")));
                if (width == 1280)
                    QTRY_VERIFY(scene.item(QStringLiteral("stage-pageview")));
                QVERIFY(scene.shot(QStringLiteral("task_detail_%1_%2").arg(width).arg(dark ? "dark" : "light")));
            }
        }
    }
};

LEDRA_QTEST_MAIN(TaskDetailPageTest)
#include "task_detail_page_test.moc"
