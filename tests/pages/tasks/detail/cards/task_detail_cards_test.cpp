// The section cards of the task detail over a real container and database: the checklist JSON
// written by each change (with linked files and their tombstones), changes issued back to back
// that all land, a stored list with an unreadable element that is never rewritten, the partners
// card with its template import, the remark's saving rules, files dropped and pasted onto the
// detail with their limits and toasts, and the attachment preview's zoom, turn and delete.
#include "core/db/cabinet_dao.h"
#include "core/db/folder_tree.h"
#include "core/db/sql_connection.h"
#include "core/devices/external_input.h"
#include "core/models/checklist_item.h"
#include "core/rules/notify_templates.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/sync_settings_rows.h"
#include "core/tasks/task_list_edits.h"
#include "design_system/app_toast.h"
#include "pages/shell/file_input/window_file_input.h"
#include "pages/tasks/attachments/attachment_preview_state.h"
#include "pages/cabinet/shared/attachment_tags_state.h"
#include "pages/cabinet/shared/collect_sheet_state.h"
#include "pages/tasks/detail/cards/task_detail_checklist_state.h"
#include "pages/tasks/detail/cards/task_detail_evidence_state.h"
#include "pages/tasks/detail/cards/task_detail_import_state.h"
#include "pages/tasks/detail/cards/task_detail_partners_state.h"
#include "pages/tasks/detail/cards/task_detail_remark_state.h"
#include "providers/container_fixture.h"
#include "support/fake_device_services.h"
#include "support/stub_programs.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class DetailCardsTest : public ::testing::Test, public ContainerHome
{
protected:
    static inline const QDateTime kNow{QDate(2026, 3, 4), QTime(10, 0)};

    DetailCardsTest() : ContainerHome(kNow)
    {
        makeContainer([this](ProviderServices &services) {
            // Files handed to the desktop's programs are recorded, never opened.
            services.openUrl = [this](const QUrl &url) {
                opened.append(url);
                return programFound;
            };
        });
        toast.setHostWidth(400);
        toast.useTimers(toastTimers);
    }

    qint64 addTask(const QString &name, const std::function<void(TasksCompanion &)> &more = {})
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kNow, kNow.addDays(3),
                                                     TaskStatus::progress, TaskPriority::mid);
        if (more)
            more(task);
        return waitFor(db.taskDao().insertTask(task));
    }

    template<class State>
    std::unique_ptr<State> attached(qint64 taskId)
    {
        auto state = std::make_unique<State>();
        state->setToast(&toast);
        state->setTaskId(taskId);
        state->attach(*container);
        EXPECT_TRUE(spinUntil([&] { return !container->tasks().taskByIdProvider(taskId)->isLoading(); }));
        return state;
    }

    Task taskRow(qint64 id) { return *waitFor(db.taskDao().getById(id)); }
    QString checklistText(qint64 id) { return taskRow(id).checklist().value_or(QString()); }
    QStringList ids(qint64 id)
    {
        QStringList out;
        for (const ChecklistItem &item : ChecklistItem::listFromJson(taskRow(id).checklist()))
            out << item.id();
        return out;
    }
    QStringList toasts() { return toast.cards()->heldMessages() + toast.cards()->leavingMessages(); }

    // A file in the temporary home with the given size.
    QString makeFile(const QString &name, qint64 size)
    {
        QFile file(home.filePath(QStringLiteral("in/") + name));
        QDir().mkpath(home.filePath(QStringLiteral("in")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        return file.fileName();
    }

    // An attachment whose file lies in the documents folder, where attachment files are kept.
    qint64 addAttachment(qint64 taskId, const QString &name, bool image = true)
    {
        QDir().mkpath(home.filePath(QStringLiteral("documents/attachments")));
        const QString path = home.filePath(QStringLiteral("documents/attachments/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
        file.close();
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
        row.taskId = taskId;
        row.isImage = image;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    int tombstones(const QString &kind, qint64 id)
    {
        int count = 0;
        for (const DeletedRecord &record : waitFor(db.taskDao().pendingDeletes()))
            count += record.kind() == kind && record.remoteId() == id ? 1 : 0;
        return count;
    }

    QList<QUrl> opened;
    bool programFound = true;
    ManualTimerSource toastTimers;
    AppToast toast;
};

// ---- Reading a stored list whole ----

TEST(TaskListEdits, aListIsReadWholeOrNotAtAll)
{
    const struct
    {
        QString text;
        bool checklistReads;
        bool partnersReads;
    } cases[] = {
        {QString(), true, true},
        {QStringLiteral("  "), true, true},
        {QStringLiteral("null"), true, true},
        {QStringLiteral("[]"), true, true},
        {QStringLiteral(R"([{"id":"c1","text":"a","done":false,"doneAt":""}])"), true, true},
        {QStringLiteral(R"([{"id":"c1","text":"a"},5])"), false, true},
        {QStringLiteral(R"([{"id":"c1","text":"a"},"b"])"), false, true},
        {QStringLiteral(R"({"id":"c1"})"), false, false},
        {QStringLiteral("[{"), false, false},
        {QStringLiteral(R"([{"name":"宣传股","headcount":"many"}])"), true, false},
        {QStringLiteral(R"(["宣传股",{"name":"组织股","headcount":2}])"), false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(readChecklistWhole(c.text).has_value(), c.checklistReads) << c.text.toStdString();
        EXPECT_EQ(readPartnersWhole(c.text).has_value(), c.partnersReads) << c.text.toStdString();
    }
}

// ---- Checklist ----

TEST_F(DetailCardsTest, eachChecklistChangeWritesTheExactList)
{
    const qint64 id = addTask(QStringLiteral("清单"));
    auto card = attached<TaskDetailChecklistState>(id);

    card->setDraft(QStringLiteral("  起草方案 "));
    EXPECT_TRUE(card->add());
    EXPECT_EQ(card->draft(), QString());
    card->setDraft(QStringLiteral("会签"));
    EXPECT_TRUE(card->add());
    card->setDraft(QStringLiteral("   "));
    EXPECT_FALSE(card->add());
    EXPECT_EQ(card->draft(), QStringLiteral("   "));
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 2; }));
    const QStringList rows = ids(id);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(
        checklistText(id),
        QStringLiteral(
            R"([{"id":"%1","text":"起草方案","done":false,"doneAt":""},{"id":"%2","text":"会签","done":false,"doneAt":""}])")
            .arg(rows[0], rows[1]));

    card->toggle(rows[0]);
    card->startEdit(rows[1]);
    card->commitEdit(QStringLiteral(" 会签并报批 "));
    ASSERT_TRUE(spinUntil([&] {
        return card->metaText() == QStringLiteral("1/2") && checklistText(id).contains(QStringLiteral("报批"));
    }));
    EXPECT_EQ(
        checklistText(id),
        QStringLiteral(
            R"([{"id":"%1","text":"起草方案","done":true,"doneAt":"2026-03-04T10:00:00.000"},{"id":"%2","text":"会签并报批","done":false,"doneAt":""}])")
            .arg(rows[0], rows[1]));

    // An emptied edit and an Escape change nothing.
    card->startEdit(rows[1]);
    card->commitEdit(QStringLiteral("  "));
    card->startEdit(rows[1]);
    card->exitEdit();
    card->reorder(0, 1);
    ASSERT_TRUE(spinUntil([&] { return ids(id) == QStringList{rows[1], rows[0]}; }));

    // A linked photo, then the row deleted with it: the attachment row goes with a tombstone,
    // and so does its file.
    const qint64 photo = addAttachment(id, QStringLiteral("现场.png"));
    const QString photoPath = waitFor(db.taskDao().getAttachment(photo))->path();
    waitFor(editTaskChecklist(db, id, [&](const QList<ChecklistItem> &items) {
        return std::optional(ChecklistItem::attachImage(items, rows[0], photo));
    }));
    ASSERT_TRUE(
        spinUntil([&] { return card->rows()->rows().size() == 2 && card->rows()->rows()[1].linkedCount == 1; }));
    EXPECT_EQ(
        checklistText(id),
        QStringLiteral(
            R"([{"id":"%2","text":"会签并报批","done":false,"doneAt":""},{"id":"%1","text":"起草方案","done":true,"doneAt":"2026-03-04T10:00:00.000","attIds":[%3]}])")
            .arg(rows[0], rows[1])
            .arg(photo));
    EXPECT_EQ(card->menuEntries(rows[0]).size(), 6);
    EXPECT_EQ(card->menuEntries(rows[1]).size(), 5);
    EXPECT_EQ(card->detachPrompt(rows[0]), QStringLiteral("删除「现场.png」？文件本体将一并移除；子任务文字保留。"));

    card->remove(rows[0]);
    ASSERT_TRUE(spinUntil([&] { return ids(id) == QStringList{rows[1]}; }));
    EXPECT_FALSE(waitFor(db.taskDao().getAttachment(photo)).has_value());
    EXPECT_EQ(tombstones(QStringLiteral("attachment"), photo), 1);
    EXPECT_FALSE(QFile::exists(photoPath));
    EXPECT_EQ(checklistText(id),
              QStringLiteral(R"([{"id":"%1","text":"会签并报批","done":false,"doneAt":""}])").arg(rows[1]));
}

TEST_F(DetailCardsTest, detachingKeepsTheRowAndItsText)
{
    const qint64 id = addTask(QStringLiteral("附件"));
    const qint64 a = addAttachment(id, QStringLiteral("a.png"));
    const qint64 b = addAttachment(id, QStringLiteral("b.png"));
    waitFor(db.taskDao().saveChecklist(
        id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("拍照"), false, {}, {a, b})}));
    auto card = attached<TaskDetailChecklistState>(id);
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 1 && card->rows()->rows()[0].linkedCount == 2; }));
    EXPECT_EQ(card->detachPrompt(QStringLiteral("c1")),
              QStringLiteral("删除「a.png」 等2份？文件本体将一并移除；子任务文字保留。"));
    card->detachImages(QStringLiteral("c1"));
    ASSERT_TRUE(spinUntil([&] { return !checklistText(id).contains(QStringLiteral("attIds")); }));
    EXPECT_EQ(checklistText(id), QStringLiteral(R"([{"id":"c1","text":"拍照","done":false,"doneAt":""}])"));
    EXPECT_EQ(tombstones(QStringLiteral("attachment"), a) + tombstones(QStringLiteral("attachment"), b), 2);
}

TEST_F(DetailCardsTest, changesIssuedBackToBackAllLand)
{
    const qint64 id = addTask(QStringLiteral("并发"));
    waitFor(db.taskDao().saveChecklist(id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("一")),
                                            ChecklistItem(QStringLiteral("c2"), QStringLiteral("二"))}));
    auto card = attached<TaskDetailChecklistState>(id);
    auto other = attached<TaskDetailChecklistState>(id);
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 2 && other->shownCount() == 2; }));

    // Both views act on the same shown list before either write is back.
    card->toggle(QStringLiteral("c1"));
    other->startEdit(QStringLiteral("c2"));
    other->commitEdit(QStringLiteral("二改"));
    card->setDraft(QStringLiteral("三"));
    card->add();
    other->setDraft(QStringLiteral("四"));
    other->add();
    ASSERT_TRUE(spinUntil([&] { return ChecklistItem::listFromJson(taskRow(id).checklist()).size() == 4; }));
    const QList<ChecklistItem> items = ChecklistItem::listFromJson(taskRow(id).checklist());
    EXPECT_TRUE(items[0].done());
    EXPECT_EQ(items[1].text(), QStringLiteral("二改"));
    EXPECT_EQ(items[2].text(), QStringLiteral("三"));
    EXPECT_EQ(items[3].text(), QStringLiteral("四"));

    // Partners: three units added back to back, then two changes of them.
    auto partners = attached<TaskDetailPartnersState>(id);
    partners->addUnit(QStringLiteral("宣传股"), {});
    partners->addUnit(QStringLiteral("组织股"), QStringLiteral("王科长"));
    partners->addUnit(QStringLiteral("政工科"), {});
    ASSERT_TRUE(spinUntil([&] { return partners->unitCount() == 3; }));
    partners->toggleReceived(0);
    partners->stepHeadcount(2, 1);
    ASSERT_TRUE(
        spinUntil([&] { return partners->receivedCount() == 1 && partners->units()->rows()[2].headcount == 2; }));
}

TEST_F(DetailCardsTest, aStoredListWithAnUnreadableElementIsNeverRewritten)
{
    const QString checklist = QStringLiteral(R"([{"id":"c1","text":"一","done":false,"doneAt":""},17])");
    const QString partners = QStringLiteral(R"([{"name":"宣传股","headcount":1},{"name":"组织股","headcount":"两"}])");
    const qint64 id = addTask(QStringLiteral("坏数据"), [&](TasksCompanion &task) {
        task.checklist = checklist;
        task.partners = partners;
    });
    auto card = attached<TaskDetailChecklistState>(id);
    auto units = attached<TaskDetailPartnersState>(id);
    card->setDraft(QStringLiteral("新的一行"));
    card->add();
    card->toggle(QStringLiteral("c1"));
    units->addUnit(QStringLiteral("政工科"), {});
    ASSERT_TRUE(
        spinUntil([&] { return toasts().count(kChecklistUnreadable) >= 1 && toasts().contains(kPartnersUnreadable); }));
    EXPECT_EQ(checklistText(id), checklist);
    EXPECT_EQ(taskRow(id).partners(), partners);
}

TEST_F(DetailCardsTest, pastedFilesBecomeNewRowsNamedAfterTheFiles)
{
    EXPECT_EQ(TaskDetailChecklistState::pastedRowText(QStringLiteral("截图.png")), QStringLiteral("截图"));
    EXPECT_EQ(TaskDetailChecklistState::pastedRowText(QStringLiteral("a.b.png")), QStringLiteral("a.b"));
    EXPECT_EQ(TaskDetailChecklistState::pastedRowText(QStringLiteral(".env")), QStringLiteral(".env"));
    EXPECT_EQ(TaskDetailChecklistState::pastedRowText(QStringLiteral(" ")), QStringLiteral("粘贴截图"));

    const qint64 id = addTask(QStringLiteral("粘贴"));
    auto sections = attached<TaskDetailImportState>(id);
    auto card = attached<TaskDetailChecklistState>(id);
    card->setPasteFocus(TaskDetailChecklistState::kPendingNewRow, true);
    QList<ExternalDroppedFile> files;
    for (int i = 1; i <= 7; ++i)
        files << ExternalDroppedFile(QStringLiteral("图%1.png").arg(i), QByteArray("png"));
    container->devices().externalInputProvider().deliverPaste(files);
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 5 && !card->pasteBusy(); }));
    EXPECT_EQ(card->rows()->rows()[0].text, QStringLiteral("图1"));
    EXPECT_EQ(card->rows()->rows()[0].linkedCount, 1);
    EXPECT_TRUE(toasts().contains(QStringLiteral("已添加 5 张子任务图片（粘贴） · 跳过 2 项（2 个超出单次上限）")));
}

TEST_F(DetailCardsTest, aPictureIsLinkedToItsRowAndLeftTextBecomesARow)
{
    const qint64 id = addTask(QStringLiteral("行图片"));
    waitFor(db.taskDao().saveChecklist(id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("现场"))}));
    auto card = attached<TaskDetailChecklistState>(id);
    FakeImagePicker camera;
    FakeFileOpenPicker files;
    card->useCamera(camera);
    card->useFiles(files);
    files.next = PickedFile{QStringLiteral("截图.png"), QByteArray("png")};
    card->addImage(QStringLiteral("c1"), QStringLiteral("gallery"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已添加子任务图片")); }));
    const QList<ChecklistItem> items = ChecklistItem::listFromJson(taskRow(id).checklist());
    ASSERT_EQ(items[0].attIds().size(), 1);
    EXPECT_EQ(waitFor(db.taskDao().getAttachment(items[0].attIds()[0]))->name(), QStringLiteral("截图.png"));

    // Text left in the add field is saved as a row when the card goes.
    card->setDraft(QStringLiteral("未提交的一行"));
    card.reset();
    ASSERT_TRUE(spinUntil([&] { return ChecklistItem::listFromJson(taskRow(id).checklist()).size() == 2; }));
    EXPECT_EQ(ChecklistItem::listFromJson(taskRow(id).checklist())[1].text(), QStringLiteral("未提交的一行"));
}

TEST_F(DetailCardsTest, filesDroppedOnAMultiStageTaskGoToTheFocusedStage)
{
    const qint64 id = addTask(QStringLiteral("多阶段拖入"));
    const QString key = QString::number(id);
    waitFor(enableMultiStages(db, key));
    waitFor(addStage(db, key, QStringLiteral("二")));
    const AddedStage third = waitFor(addStage(db, key, QStringLiteral("三")));
    container->tasks().taskStagesCacheProvider().setTask(key, third.record);
    auto sections = attached<TaskDetailImportState>(id);
    sections->setFocusedStageId(third.stageId);
    WindowFileInput window(container.get());
    window.drop({QUrl::fromLocalFile(makeFile(QStringLiteral("a.txt"), 5)),
                 QUrl::fromLocalFile(makeFile(QStringLiteral("b.txt"), 5))});
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已添加 2 个附件（拖入）")); }));
    const std::optional<TaskStageRecord> record = container->tasks().taskStagesCacheProvider().record(key);
    ASSERT_TRUE(record.has_value());
    for (const Attachment &attachment : waitFor(db.taskDao().getTaskAttachments(id)))
        EXPECT_EQ(effectiveAttachmentStageId(*record, attachment.id()), std::optional<QString>(third.stageId));
}

TEST_F(DetailCardsTest, aSecondPressSoonAndNearStartsEditingTheRow)
{
    const qint64 id = addTask(QStringLiteral("双击"));
    waitFor(db.taskDao().saveChecklist(id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("一")),
                                            ChecklistItem(QStringLiteral("c2"), QStringLiteral("二"))}));
    auto card = attached<TaskDetailChecklistState>(id);
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 2; }));
    const struct
    {
        qint64 gapMs;
        QPointF second;
        QString secondRow;
        bool primary;
        bool edits;
    } cases[] = {
        {300, {10, 10}, QStringLiteral("c1"), true, true},  {301, {10, 10}, QStringLiteral("c1"), true, false},
        {100, {110, 10}, QStringLiteral("c1"), true, true}, {100, {111, 10}, QStringLiteral("c1"), true, false},
        {100, {10, 10}, QStringLiteral("c2"), true, false}, {100, {10, 10}, QStringLiteral("c1"), false, false},
    };
    for (const auto &c : cases) {
        card->exitEdit();
        card->rowTextPressed(QStringLiteral("x"), 0, 0, false);
        EXPECT_FALSE(card->rowTextPressed(QStringLiteral("c1"), 10, 10, true));
        clock.advanceMillis(c.gapMs);
        EXPECT_EQ(card->rowTextPressed(c.secondRow, c.second.x(), c.second.y(), c.primary), c.edits) << c.gapMs;
        EXPECT_EQ(card->editingRowId(), c.edits ? QStringLiteral("c1") : QString());
        if (c.edits) {
            EXPECT_TRUE(card->editSelectAll());
        }
    }
}

TEST_F(DetailCardsTest, aStageShowsAndReordersOnlyItsOwnRows)
{
    const qint64 id = addTask(QStringLiteral("阶段清单"));
    const QString key = QString::number(id);
    waitFor(enableMultiStages(db, key));
    const AddedStage second = waitFor(addStage(db, key, QStringLiteral("二")));
    container->tasks().taskStagesCacheProvider().setTask(key, second.record);
    const QString first = second.record.list()[0].id();
    // c3 names no stage of the task: it belongs to the first stage.
    waitFor(db.taskDao().saveChecklist(
        id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("一"), false, {}, {}, first),
             ChecklistItem(QStringLiteral("c2"), QStringLiteral("二"), false, {}, {}, second.stageId),
             ChecklistItem(QStringLiteral("c3"), QStringLiteral("三"), false, {}, {}, QStringLiteral("gone")),
             ChecklistItem(QStringLiteral("c4"), QStringLiteral("四"), false, {}, {}, second.stageId)}));
    auto card = attached<TaskDetailChecklistState>(id);
    card->setStageId(first);
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 2; }));
    EXPECT_EQ(card->rows()->rows()[1].id, QStringLiteral("c3"));
    EXPECT_EQ(card->rows()->rows()[1].ordinal, QStringLiteral("2."));

    card->reorder(1, 0);
    ASSERT_TRUE(spinUntil([&] { return ids(id) == QStringList{"c3", "c2", "c1", "c4"}; }));
    card->setDraft(QStringLiteral("五"));
    card->add();
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 3; }));
    EXPECT_EQ(ChecklistItem::listFromJson(taskRow(id).checklist())[4].stage(), std::optional<QString>(first));
}

// ---- Partners ----

TEST_F(DetailCardsTest, aTemplateAddsTheNewNamesAndCountsTheOthers)
{
    const qint64 id = addTask(QStringLiteral("通知"));
    waitFor(writeSettingRow(db, QString::fromLatin1(kNotifyTemplatesSettingKey),
                            encodeNotifyTemplates({NotifyTemplate{QStringLiteral("nt1"),
                                                                  QStringLiteral("常用"),
                                                                  {{QStringLiteral("宣传股"), {}},
                                                                   {QStringLiteral("组织股"), QStringLiteral("李")},
                                                                   {QStringLiteral(" 政工科 "), {}}}}})));
    auto card = attached<TaskDetailPartnersState>(id);
    card->addUnit(QStringLiteral("宣传股"), {});
    ASSERT_TRUE(spinUntil([&] { return card->unitCount() == 1 && card->templates().size() == 1; }));
    EXPECT_EQ(card->units()->rows()[0].notifiedText, QStringLiteral("通知 03-04"));

    card->applyTemplate(QStringLiteral("nt1"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已导入 2 家 · 跳过同名 1 家")); }));
    ASSERT_TRUE(spinUntil([&] { return card->unitCount() == 3; }));
    EXPECT_EQ(card->units()->rows()[2].name, QStringLiteral("政工科"));
    EXPECT_EQ(card->units()->rows()[2].notifiedText, QStringLiteral("选通知时间"));
    const QString stored = taskRow(id).partners();
    card->applyTemplate(QStringLiteral("nt1"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("模板单位都已在本清单中")); }));
    EXPECT_EQ(taskRow(id).partners(), stored);

    // The headcount stays within 1..999; a received unit shows when it was received.
    card->stepHeadcount(0, -1);
    card->toggleReceived(1);
    card->pickNotifiedDate(2, QDate(2026, 3, 9));
    ASSERT_TRUE(spinUntil([&] {
        return card->receivedCount() == 1 && card->units()->rows()[2].notifiedText == QStringLiteral("通知 03-09");
    }));
    EXPECT_EQ(card->units()->rows()[0].headcount, 1);
    EXPECT_EQ(card->units()->rows()[1].feedbackText, QStringLiteral("已收到 · 03-04 10:00 · 补记反馈…"));
    EXPECT_EQ(card->subtitle(), QStringLiteral("相关单位 1/3"));
    EXPECT_TRUE(PartnerUnit::listFromJson(taskRow(id).partners())[2].notifiedAt()->at
                == QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
}

TEST_F(DetailCardsTest, aLaterStageKeepsItsOwnUnits)
{
    const qint64 id = addTask(QStringLiteral("多阶段"), [](TasksCompanion &task) {
        task.partners = QStringLiteral(
            R"([{"name":"宣传股","contact":"","notifiedAt":"","headcount":1,"received":false,"receivedAt":"","feedback":""}])");
    });
    const QString key = QString::number(id);
    waitFor(enableMultiStages(db, key));
    const AddedStage second = waitFor(addStage(db, key, QStringLiteral("第二阶段")));
    container->tasks().taskStagesCacheProvider().setTask(key, second.record);
    auto card = attached<TaskDetailPartnersState>(id);
    card->setStageId(second.stageId);
    ASSERT_TRUE(spinUntil([&] { return card->unitCount() == 0; }));
    card->addUnit(QStringLiteral("组织股"), {});
    ASSERT_TRUE(spinUntil([&] { return card->unitCount() == 1; }, 3000))
        << toasts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(PartnerUnit::listFromJson(taskRow(id).partners()).size(), 1);
    EXPECT_EQ(PartnerUnit::listFromJson(taskRow(id).partners())[0].name(), QStringLiteral("宣传股"));
}

// ---- Remark ----

TEST_F(DetailCardsTest, theRemarkSavesLikeTheSummary)
{
    const qint64 id =
        addTask(QStringLiteral("备注"), [](TasksCompanion &task) { task.remark = QStringLiteral("旧备注"); });
    auto block = attached<TaskDetailRemarkState>(id);
    block->useTimers(timers);

    // Typing and pausing saves and says so.
    block->enterEdit();
    EXPECT_EQ(block->draft(), QStringLiteral("旧备注"));
    block->textEdited(QStringLiteral("新备注 "));
    timers.advance(TaskDetailRemarkState::kIdleCommitMs);
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).remark() == QStringLiteral("新备注"); }));
    EXPECT_FALSE(block->editing());
    // The toast comes when the write has settled, which can be after the row reads back.
    EXPECT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("备注已保存")); }));

    // Emptied and left: the remark stays. Unchanged: nothing is written.
    const QDateTime stamped = taskRow(id).updatedAt();
    clock.advanceMillis(60'000);
    block->enterEdit();
    block->textEdited(QString());
    block->focusLost();
    block->enterEdit();
    block->focusLost();
    waitFor(db.run<void>([](SqlConnection &) {}));
    EXPECT_EQ(taskRow(id).remark(), QStringLiteral("新备注"));
    EXPECT_EQ(taskRow(id).updatedAt(), stamped);

    // Emptied and "保存": cleared, without a toast.
    const int before = int(toasts().size());
    block->enterEdit();
    block->textEdited(QString());
    block->save();
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).remark().isEmpty(); }));
    EXPECT_EQ(int(toasts().size()), before);
}

// ---- Drop and paste ----

TEST_F(DetailCardsTest, droppedFilesAreImportedWithinTheLimits)
{
    const qint64 id = addTask(QStringLiteral("拖入"));
    auto sections = attached<TaskDetailImportState>(id);
    WindowFileInput window(container.get());

    window.hover(true);
    EXPECT_TRUE(sections->dropHover());

    QList<QUrl> urls;
    for (int i = 1; i <= 7; ++i)
        urls << QUrl::fromLocalFile(makeFile(QStringLiteral("f%1.txt").arg(i), 100));
    window.drop(urls);
    EXPECT_FALSE(sections->dropHover());
    ASSERT_TRUE(spinUntil(
        [&] { return toasts().contains(QStringLiteral("已添加 5 个附件（拖入） · 跳过 2 项（2 个超出单次上限）")); }));
    EXPECT_EQ(waitFor(db.taskDao().getTaskAttachments(id)).size(), 5u);

    // Over 20 MiB and an executable: nothing, two notes, the size first.
    window.drop({QUrl::fromLocalFile(makeFile(QStringLiteral("big.mov"), 20'971'521)),
                 QUrl::fromLocalFile(makeFile(QStringLiteral("setup.EXE"), 10))});
    ASSERT_TRUE(
        spinUntil([&] { return toasts().contains(QStringLiteral("未导入附件 · 1 个超 20MB、1 个类型不支持")); }));

    // Exactly 20 MiB is taken; a paste outside the checklist goes to the task.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(makeFile(QStringLiteral("exact.bin"), 20'971'520))});
    EXPECT_TRUE(window.paste(&mime));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已添加附件（粘贴）")); }));
    EXPECT_EQ(waitFor(db.taskDao().getTaskAttachments(id)).size(), 6u);

    QMimeData text;
    text.setText(QStringLiteral("只是文字"));
    EXPECT_FALSE(window.paste(&text));
}

TEST_F(DetailCardsTest, aPasteOntoAnEditedRowLinksTheFirstFile)
{
    const qint64 id = addTask(QStringLiteral("行图片"));
    waitFor(db.taskDao().saveChecklist(id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("现场"))}));
    auto sections = attached<TaskDetailImportState>(id);
    auto card = attached<TaskDetailChecklistState>(id);
    ASSERT_TRUE(spinUntil([&] { return card->shownCount() == 1; }));
    card->startEdit(QStringLiteral("c1"));
    EXPECT_EQ(sections->pasteTarget(), QStringLiteral("c1"));
    container->devices().externalInputProvider().deliverPaste(
        {ExternalDroppedFile(QStringLiteral("p.png"), QByteArray("x"))});
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已添加子任务图片（粘贴）")); }));
    ASSERT_TRUE(spinUntil([&] { return card->rows()->rows()[0].linkedCount == 1; }));
    card->exitEdit();
    EXPECT_EQ(sections->pasteTarget(), QString());
}

TEST_F(DetailCardsTest, importToastTexts)
{
    const struct
    {
        QString source;
        ExternalImportOutcome outcome;
        int overLimit;
        bool row;
        QString expected;
        int unreadable = 0;
    } cases[] = {
        {QStringLiteral("drop"), {1, 0, 0, {1}}, 0, false, QStringLiteral("已添加附件（拖入）")},
        {QStringLiteral("paste"),
         {3, 1, 0, {1, 2, 3}},
         0,
         false,
         QStringLiteral("已添加 3 个附件（粘贴） · 跳过 1 项（1 个超 20MB）")},
        {QStringLiteral("paste"),
         {2, 0, 1, {1, 2}},
         0,
         true,
         QStringLiteral("已添加 2 张子任务图片（粘贴） · 跳过 1 项（1 个类型不支持）")},
        {QStringLiteral("drop"), {0, 0, 0, {}}, 0, false, QStringLiteral("未导入附件 · 文件不可读")},
        {QStringLiteral("drop"),
         {0, 1, 2, {}},
         3,
         false,
         QStringLiteral("未导入附件 · 1 个超 20MB、2 个类型不支持、3 个超出单次上限")},
        // Folders, pipes and links that lead nowhere are counted in the same toast.
        {QStringLiteral("drop"),
         {2, 1, 0, {1, 2}},
         0,
         false,
         QStringLiteral("已添加 2 个附件（拖入） · 跳过 4 项（1 个超 20MB、3 个无法读取）"),
         3},
        {QStringLiteral("drop"), {0, 0, 0, {}}, 0, false, QStringLiteral("未导入附件 · 2 个无法读取"), 2},
        {QStringLiteral("paste"), {0, 0, 0, {}, true}, 0, false, QStringLiteral("未导入附件 · 任务不存在或已删除")},
        // A link into /proc, /sys or /dev is named for what it is, not as an unreadable file.
        {QStringLiteral("drop"),
         {.imported = 1, .attachmentIds = {1}, .systemFiles = 2},
         0,
         false,
         QStringLiteral("已添加附件（拖入） · 跳过 2 项（2 个指向系统目录（/proc、/sys、/dev），不读取）")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TaskDetailImportState::importToastText(c.source, c.outcome, c.overLimit, c.row, c.unreadable),
                  c.expected);
}

TEST_F(DetailCardsTest, onlyAShownLiveTaskTakesDropsAndPastes)
{
    ExternalInput &input = container->devices().externalInputProvider();
    // An empty detail (no task chosen) listens to nothing.
    auto empty = attached<TaskDetailImportState>(0);
    EXPECT_EQ(input.currentListener(), nullptr);

    const qint64 id = addTask(QStringLiteral("显示中"));
    auto shown = attached<TaskDetailImportState>(id);
    ASSERT_TRUE(spinUntil([&] { return input.currentListener() == shown.get(); }));
    // A hidden detail hands the input on to the screen below it.
    shown->setReceiving(false);
    EXPECT_EQ(input.currentListener(), nullptr);
    WindowFileInput window(container.get());
    window.drop({QUrl::fromLocalFile(makeFile(QStringLiteral("a.txt"), 5))});
    shown->setReceiving(true);
    EXPECT_EQ(input.currentListener(), shown.get());

    // A task moved to the recycle bin takes nothing more; nothing is written for it.
    waitFor(db.taskDao().softDeleteTask(id));
    ASSERT_TRUE(spinUntil([&] { return input.currentListener() == nullptr; }));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(makeFile(QStringLiteral("b.txt"), 5))});
    window.paste(&mime);
    (void)spinUntil([] { return false; }, 150);
    EXPECT_TRUE(waitFor(db.taskDao().getAllAttachments()).empty());
}

// ---- Evidence and preview ----

TEST_F(DetailCardsTest, theEvidenceCardAddsAndDeletesAttachments)
{
    const qint64 id =
        addTask(QStringLiteral("外出调研"), [](TasksCompanion &task) { task.category = QStringLiteral("外出"); });
    auto card = attached<TaskDetailEvidenceState>(id);
    FakeImagePicker camera;
    FakeFileOpenPicker files;
    card->useCamera(camera);
    card->useFiles(files);
    EXPECT_EQ(card->emptyHint(), QStringLiteral("暂无现场照片 · 用上方「现场拍照」留档"));
    files.next = PickedFile{QStringLiteral("纪要.pdf"), QByteArray("pdf")};
    card->pick(QStringLiteral("file"));
    ASSERT_TRUE(spinUntil([&] { return card->count() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已添加附件（文件）")); }));
    files.next = PickedFile{QStringLiteral("现场.jpg"), QByteArray("jpg")};
    card->pick(QStringLiteral("gallery"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已归集知识库")); }));
    ASSERT_TRUE(spinUntil([&] { return card->metaText() == QStringLiteral("2 份"); }));

    const qint64 first = card->tiles()->tiles()[0].id;
    EXPECT_EQ(card->deletePrompt(double(first)), QStringLiteral("删除「纪要.pdf」？文件本体将一并移除。"));
    card->deleteAttachment(double(first));
    ASSERT_TRUE(spinUntil([&] { return card->count() == 1; }));
    EXPECT_EQ(tombstones(QStringLiteral("attachment"), first), 1);
}

TEST_F(DetailCardsTest, thePreviewZoomsTurnsAndDeletes)
{
    const qint64 id = addTask(QStringLiteral("预览"));
    const qint64 photo = addAttachment(id, QStringLiteral("图.png"));
    const QString path = waitFor(db.taskDao().getAttachment(photo))->path();
    AttachmentPreviewState preview;
    preview.setToast(&toast);
    preview.setAttachmentIdValue(double(photo));
    preview.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return preview.loaded(); }));
    EXPECT_TRUE(preview.showsImage());
    EXPECT_FALSE(preview.canOpenCloudCopy());

    preview.doubleTap(100, 40);
    EXPECT_DOUBLE_EQ(preview.scale(), 2.5);
    EXPECT_DOUBLE_EQ(preview.offsetX(), 100 - 2.5 * 100);
    EXPECT_DOUBLE_EQ(preview.offsetY(), 40 - 2.5 * 40);
    preview.doubleTap(10, 10);
    EXPECT_DOUBLE_EQ(preview.scale(), 1);
    preview.zoomBy(100, 0, 0);
    EXPECT_DOUBLE_EQ(preview.scale(), AttachmentPreviewState::kMaxScale);
    for (int turn = 1; turn <= 4; ++turn) {
        preview.rotate();
        EXPECT_EQ(preview.quarterTurns(), turn % 4);
        EXPECT_DOUBLE_EQ(preview.scale(), 1);
    }

    bool closed = false;
    QObject::connect(&preview, &AttachmentPreviewState::closed, [&] { closed = true; });
    preview.remove();
    ASSERT_TRUE(spinUntil([&] { return closed; }));
    EXPECT_FALSE(waitFor(db.taskDao().getAttachment(photo)).has_value());
    EXPECT_EQ(tombstones(QStringLiteral("attachment"), photo), 1);
    EXPECT_FALSE(QFile::exists(path));
}

// A file that is no picture: a recording kept here is offered the player, another file its
// desktop program, unless its type would run or install something or its copy is gone.
TEST_F(DetailCardsTest, theAttachmentPreviewOffersThePlayerOrTheDesktopsProgram)
{
    const qint64 task = addTask(QStringLiteral("预览"));
    const auto previewOf = [&](qint64 attachment) {
        auto preview = std::make_unique<AttachmentPreviewState>();
        preview->setToast(&toast);
        preview->setAttachmentIdValue(double(attachment));
        preview->attach(*container);
        EXPECT_TRUE(spinUntil([&] { return preview->loaded(); }));
        return preview;
    };
    const qint64 recording = addAttachment(task, QStringLiteral("录音_0105_090307.m4a"), false);
    auto played = previewOf(recording);
    EXPECT_TRUE(played->recording());
    EXPECT_FALSE(played->canOpenWithSystem());
    EXPECT_EQ(played->path(), home.filePath(QStringLiteral("documents/attachments/录音_0105_090307.m4a")));
    // Where the file lives is said in words; the storage path is no business of the clerk's.
    EXPECT_EQ(played->note(), QStringLiteral("录音 · 仅存本机"));

    const qint64 pdf = addAttachment(task, QStringLiteral("实施方案.pdf"), false);
    auto document = previewOf(pdf);
    EXPECT_FALSE(document->recording());
    EXPECT_EQ(document->name(), QStringLiteral("实施方案.pdf"));
    EXPECT_EQ(document->note(), QStringLiteral("非图片文件 · 已存本地"));
    ASSERT_TRUE(document->canOpenWithSystem());
    document->openWithSystem();
    EXPECT_EQ(opened,
              QList<QUrl>{QUrl::fromLocalFile(home.filePath(QStringLiteral("documents/attachments/实施方案.pdf")))});
    programFound = false;
    document->openWithSystem();
    EXPECT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("没有可打开此文件的程序")); }));
    QFile::remove(document->path());
    document->openWithSystem();
    EXPECT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("文件不在本机，无法打开")); }));

    opened.clear();
    std::vector<std::unique_ptr<AttachmentPreviewState>> runnables;
    for (const QString &name :
         {QStringLiteral("安装.sh"), QStringLiteral("启动器.desktop"), QStringLiteral("setup.EXE")}) {
        runnables.push_back(previewOf(addAttachment(task, name, false)));
        EXPECT_FALSE(runnables.back()->canOpenWithSystem()) << name.toStdString();
        runnables.back()->openWithSystem();
    }
    EXPECT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("此类文件不能直接打开")); }));
    EXPECT_TRUE(opened.isEmpty());
    // A picture shows in the page itself.
    EXPECT_FALSE(previewOf(addAttachment(task, QStringLiteral("图.png")))->canOpenWithSystem());
}

// Without a stand-in opener the file goes to the desktop through xdg-open, whose exit code
// tells whether a program took it: when none opens the type the clerk is told so, instead of
// nothing happening (xdg-open's own message goes to its standard error).
TEST_F(DetailCardsTest, aFileNoProgramOpensIsToldWhenTheDesktopsOpenerGivesUp)
{
    StubPrograms programs;
    makeContainer();  // the program's own opener
    const qint64 task = addTask(QStringLiteral("预览"));
    const qint64 pdf = addAttachment(task, QStringLiteral("实施方案.pdf"), false);
    AttachmentPreviewState preview;
    preview.setToast(&toast);
    preview.setAttachmentIdValue(double(pdf));
    preview.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return preview.loaded(); }));
    ASSERT_TRUE(preview.canOpenWithSystem());

    programs.add(QStringLiteral("xdg-open"), 3);
    preview.openWithSystem();
    EXPECT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("没有可打开此文件的程序")); }));
    EXPECT_EQ(programs.calls(QStringLiteral("xdg-open")),
              QList<QStringList>{{home.filePath(QStringLiteral("documents/attachments/实施方案.pdf"))}});

    // A program that takes the file: the opener says it went.
    programs.add(QStringLiteral("xdg-open"), 0);
    EXPECT_EQ(waitFor(container->foundation().openLocalFile(preview.path())), FileOpening::opened);
}

TEST_F(DetailCardsTest, aFileThatWasNeverUploadedSaysSo)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("a.docx"), QString());
    const qint64 id = waitFor(db.taskDao().insertAttachment(row));
    AttachmentPreviewState preview;
    preview.setAttachmentIdValue(double(id));
    preview.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return preview.loaded(); }));
    EXPECT_FALSE(preview.showsImage());
    EXPECT_EQ(preview.note(), QStringLiteral("仅存在于原设备（未上传云端，其他设备不可见）"));
    EXPECT_FALSE(preview.canOpenCloudCopy());
}

// ---- Tags ----

TEST_F(DetailCardsTest, tagsKeepTheOrderTheyWereChosenIn)
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("a.pdf"), QString());
    row.tags = QStringLiteral(R"(["1","2"])");
    const qint64 id = waitFor(db.taskDao().insertAttachment(row));
    waitFor(db.taskDao().addCabinetTag(QStringLiteral("合同")));
    AttachmentTagsState tags;
    tags.setAttachmentIdValue(double(id));
    tags.attach(*container);
    ASSERT_TRUE(spinUntil(
        [&] {
            return tags.selected() == QStringList{"1", "2"};
        },
        3000))
        << tags.selected().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(spinUntil([&] { return tags.chips().contains(QStringLiteral("合同")); }, 3000))
        << tags.chips().join(QLatin1Char('|')).toStdString();

    tags.toggle(QStringLiteral("合同"));
    tags.toggle(QStringLiteral("1"));
    tags.toggle(QStringLiteral("1"));
    tags.addNew(QStringLiteral(" 新标签 "));
    EXPECT_EQ(tags.selected(), (QStringList{"2", "合同", "1", "新标签"}));
    // The new tag is a cabinet tag at once, saved or not.
    ASSERT_TRUE(spinUntil([&] {
        return container->cabinet().cabinetTagsProvider().latest()
               && container->cabinet().cabinetTagsProvider().latest()->size() == 2;
    }));
    EXPECT_EQ(waitFor(db.taskDao().getAttachment(id))->tags(), QStringLiteral(R"(["1","2"])"));
    bool saved = false;
    QObject::connect(&tags, &AttachmentTagsState::saved, [&] { saved = true; });
    tags.save();
    ASSERT_TRUE(spinUntil([&] { return saved; }));
    EXPECT_EQ(waitFor(db.taskDao().getAttachment(id))->tags(), QStringLiteral(R"(["2","合同","1","新标签"])"));
}

TEST_F(DetailCardsTest, collectingAFileTagsItAndSaysSo)
{
    CollectSheetState sheet;
    FakeFileOpenPicker files;
    FakeImagePicker camera;
    sheet.useFiles(files);
    sheet.useCamera(camera);
    sheet.setToast(&toast);
    sheet.attach(*container);
    sheet.setDefaultTags({QStringLiteral("合同")});
    EXPECT_EQ(sheet.tagLine(), QStringLiteral("自动打标签：合同"));

    sheet.collect(QStringLiteral("ocr"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("当前平台不支持文字识别")));

    qint64 collected = 0;
    QObject::connect(&sheet, &CollectSheetState::collected, [&](qint64 id) { collected = id; });
    files.next = PickedFile{QStringLiteral("合同.pdf"), QByteArray("pdf")};
    sheet.collect(QStringLiteral("file"));
    ASSERT_TRUE(spinUntil([&] { return collected != 0; }));
    EXPECT_TRUE(toasts().contains(QStringLiteral("已收录")));
    const std::optional<Attachment> row = waitFor(db.taskDao().getAttachment(collected));
    ASSERT_TRUE(row.has_value());
    EXPECT_FALSE(row->taskId().has_value());
    EXPECT_EQ(row->tags(), QStringLiteral(R"(["合同"])"));
    EXPECT_FALSE(row->folderId().has_value());

    // Asked inside a folder that is deleted before the file goes in: the file lands in the
    // root, and the toast says so rather than naming a folder it is not in.
    const QString folder =
        waitFor(db.cabinetDao().createFolder(QStringLiteral("2026年公文"), QStringLiteral("cabinet-root")));
    ASSERT_TRUE(spinUntil([&] {
        const std::vector<Folder> &folders = container->cabinet().foldersProvider().valueOrEmpty();
        return std::any_of(folders.begin(), folders.end(), [&](const Folder &f) { return f.id() == folder; });
    }));
    HeldFileOpenPicker dialog;
    sheet.useFiles(dialog);
    sheet.setFolderId(folder);
    collected = 0;
    sheet.collect(QStringLiteral("file"));
    ASSERT_TRUE(dialog.open());
    waitFor(db.cabinetDao().deleteFolder(folder));
    dialog.answer(PickedFile{QStringLiteral("通知.pdf"), QByteArray("pdf")});
    ASSERT_TRUE(spinUntil([&] { return collected != 0; }));
    EXPECT_TRUE(toasts().contains(QStringLiteral("「2026年公文」已删除，已收录到「文件柜」")))
        << toasts().join('|').toStdString();
    EXPECT_FALSE(waitFor(db.taskDao().getAttachment(collected))->folderId().has_value());
}

}  // namespace
