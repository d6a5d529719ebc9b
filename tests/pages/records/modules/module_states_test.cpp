// The module record screens' states without a window: the list with its search and count,
// the detail grid and the delete, and the edit sheet from filling to saving.
#include "core/db/attachments_table.h"
#include "core/platform/app_paths.h"
#include "core/records/module_schema.h"
#include "module_fixture.h"
#include "pages/records/modules/module_detail_state.h"
#include "pages/records/modules/module_edit_sheet_state.h"
#include "pages/records/modules/module_list_state.h"
#include "providers/outdoor_photo_staging.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

using Fixture = ModuleFixture;

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

QStringList titles(const ModuleRowsModel &rows)
{
    QStringList shown;
    for (const ModuleRowLine &line : rows.lines())
        shown << line.title;
    return shown;
}

// The edit sheet's state over the fixture, with its staged photos picking from fake dialogs.
struct Sheet
{
    Sheet(Fixture &f, WorkModule module, qint64 recordId = 0, const QVariantMap &preset = {})
    {
        staged.useCamera(f.camera);
        staged.useFiles(f.files);
        staged.attach(*f.container);
        state.setModule(nameOf(module));
        state.setRecordIdValue(double(recordId));
        state.setPreset(preset);
        state.setStaged(&staged);
        state.attach(*f.container);
        EXPECT_TRUE(spinUntil([this] { return state.ready() || !state.loadError().isEmpty(); }));
    }

    // Saves and waits until the save has ended (closed, or the busy state cleared).
    void save()
    {
        state.save();
        EXPECT_TRUE(spinUntil([this] { return !state.saving(); }));
    }

    OutdoorStagedPhotos staged;
    ModuleEditSheetState state;
    QStringList toasts;
    QMetaObject::Connection toastLog =
        QObject::connect(&state, &ModuleEditSheetState::toastRequested, &state,
                         [this](const QString &message, const QString &) { toasts << message; });
};

}  // namespace

TEST(ModuleListStateTest, theCountLineAndTheSearchFollowTheQuery)
{
    Fixture f;
    f.addRecord(WorkModule::supply, QStringLiteral("口罩"), at(3, 1, 9),
                QStringLiteral(R"({"spec":"n95","qty":"20","kind":"入库"})"));
    f.addRecord(WorkModule::supply, QStringLiteral("手套"), at(3, 5, 9), QStringLiteral(R"({"remark":"n95 以外"})"));
    f.addRecord(WorkModule::meeting, QStringLiteral("例会"), at(3, 6, 9));
    ModuleListState list;
    list.setModule(QStringLiteral("supply"));
    list.attach(*f.container);
    ASSERT_TRUE(spinUntil([&] { return list.total() == 2; }));
    // Newest date first.
    EXPECT_EQ(titles(*list.rows()), (QStringList{QStringLiteral("手套"), QStringLiteral("口罩")}));
    EXPECT_EQ(list.countText(), QStringLiteral("共 2 条"));
    EXPECT_EQ(list.pageSubtitle(), QStringLiteral("共 2 条 · 按时间倒序"));
    EXPECT_EQ(list.searchHint(), QStringLiteral("搜索物资…"));
    EXPECT_EQ(moduleRowSummary(list.rows()->lines().last()), QStringLiteral("n95 · 入库 × 20"));
    EXPECT_EQ(moduleRowDateText(list.rows()->lines().last()), QStringLiteral("03-01 09:00"));

    struct Case
    {
        const char *query;
        QStringList shown;
        const char *count;
    };
    const Case cases[] = {
        {"   ", {QStringLiteral("手套"), QStringLiteral("口罩")}, "匹配 2 / 2 条"},
        // The remark is not searched.
        {"N95", {QStringLiteral("口罩")}, "匹配 1 / 2 条"},
        {"帐篷", {}, "匹配 0 / 2 条"},
        {"", {QStringLiteral("手套"), QStringLiteral("口罩")}, "共 2 条"},
    };
    for (const Case &c : cases) {
        list.setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(titles(*list.rows()), c.shown) << c.query;
        EXPECT_EQ(list.countText(), QString::fromUtf8(c.count)) << c.query;
    }
    list.setQuery(QStringLiteral("帐篷"));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.emptyTitle(), QStringLiteral("没有匹配的记录"));
    EXPECT_EQ(list.emptyHint(), QStringLiteral("换个关键词试试"));
}

TEST(ModuleListStateTest, recordsAddedOrDeletedElsewhereShowAtOnce)
{
    Fixture f;
    ModuleListState list;
    list.setModule(QStringLiteral("seal"));
    list.attach(*f.container);
    ASSERT_TRUE(spinUntil([&] { return f.container->records().moduleItemsProvider(WorkModule::seal).hasValue(); }));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.emptyTitle(), QStringLiteral("还没有记录"));
    EXPECT_EQ(list.emptyHint(), QStringLiteral("点右上「+」或下方按钮，新建第一条用章记录"));
    EXPECT_EQ(list.createLabel(), QStringLiteral("新建用章记录"));

    const qint64 id = f.addRecord(WorkModule::seal, QStringLiteral("党建材料用章"), at(3, 2, 10));
    ASSERT_TRUE(spinUntil([&] { return list.total() == 1; }));
    EXPECT_EQ(list.countText(), QStringLiteral("共 1 条"));
    const auto summary = [&] {
        return list.rows()->data(list.rows()->index(0), ModuleRowsModel::SummaryRole).toString();
    };
    EXPECT_EQ(summary(), QString());
    // An edit elsewhere changes the row's summary once the record's stream delivers it.
    waitFor(f.db.taskDao().updateModuleItem(f.record(id)->copyWith(
        ModuleItemsCompanion{.detail = QStringLiteral(R"({"user":"王五","approver":"赵六"})")})));
    ASSERT_TRUE(spinUntil([&] { return summary() == QStringLiteral("王五 · 审批 赵六"); }));
    waitFor(f.db.taskDao().deleteModuleItem(*f.record(id)));
    ASSERT_TRUE(spinUntil([&] { return list.total() == 0; }));
    EXPECT_TRUE(list.empty());
}

TEST(ModuleDetailGridTest, fieldsPairUpUnlessTheyAreWide)
{
    const ModuleSchema &trip = kModuleSchemas[WorkModule::trip];
    // type, place | members, summary (wide), useCar (alone before the wide remark), remark.
    const QList<ModuleDetailGridRow> rows =
        moduleDetailGrid(trip, {{QStringLiteral("type"), QStringLiteral("外出调研")},
                                {QStringLiteral("place"), QStringLiteral("社工站")}});
    QStringList layout;
    for (const ModuleDetailGridRow &row : rows)
        layout << row.left.key
                      + (row.wide ? QStringLiteral("=")
                                  : QStringLiteral("|") + (row.right ? row.right->key : QString()));
    EXPECT_EQ(layout, (QStringList{QStringLiteral("type|place"), QStringLiteral("members|"), QStringLiteral("summary="),
                                   QStringLiteral("useCar|"), QStringLiteral("remark=")}));
    EXPECT_EQ(rows[0].left.value, QStringLiteral("外出调研"));
    EXPECT_EQ(rows[1].left.value, QStringLiteral("—"));

    // A document without a direction shows neither the send scope nor the receipt.
    const ModuleSchema &document = kModuleSchemas[WorkModule::document];
    QStringList keys;
    for (const ModuleDetailGridRow &row : moduleDetailGrid(document, {})) {
        keys << row.left.key;
        if (row.right)
            keys << row.right->key;
    }
    EXPECT_FALSE(keys.contains(QStringLiteral("sendScope")));
    EXPECT_FALSE(keys.contains(QStringLiteral("receipt")));
    EXPECT_FALSE(keys.contains(QStringLiteral("title")));
    EXPECT_FALSE(keys.contains(QStringLiteral("date")));
    for (const ModuleDetailGridRow &row :
         moduleDetailGrid(document, {{QStringLiteral("direction"), QStringLiteral("发文")}})) {
        keys << row.left.key;
        if (row.right)
            keys << row.right->key;
    }
    EXPECT_TRUE(keys.contains(QStringLiteral("sendScope")));
}

TEST(ModuleDetailStateTest, aRecordShowsItsHeaderAndAMissingOneSaysSo)
{
    Fixture f;
    const qint64 id = f.addRecord(WorkModule::schedule, QStringLiteral("列席党办例会"), at(3, 6, 9),
                                  QStringLiteral(R"({"title":"列席党办例会","place":"党办","start":"09:00"})"));
    ModuleDetailState detail;
    detail.setRecordIdValue(double(id));
    detail.attach(*f.container);
    ASSERT_TRUE(spinUntil([&] { return detail.status() == QLatin1String("ready"); }));
    EXPECT_EQ(detail.title(), QStringLiteral("列席党办例会"));
    EXPECT_EQ(detail.pageTitle(), QStringLiteral("日程详情"));
    EXPECT_TRUE(detail.dateLine().startsWith(QStringLiteral("03-06 周五 09:00 · 更新于 ")));
    EXPECT_EQ(detail.deleteTitle(), QStringLiteral("删除日程记录"));

    ModuleDetailState missing;
    missing.setRecordIdValue(9999);
    missing.attach(*f.container);
    ASSERT_TRUE(spinUntil([&] { return missing.status() != QLatin1String("loading"); }));
    EXPECT_EQ(missing.status(), QStringLiteral("missing"));
    EXPECT_EQ(missing.statusText(), QStringLiteral("记录不存在"));
}

TEST(ModuleDetailStateTest, deletingRemovesTheRecordWithItsAttachmentsAndTheirFiles)
{
    Fixture f;
    const qint64 id = f.addRecord(WorkModule::meeting, QStringLiteral("例会"), at(3, 6, 9));
    QDir().mkpath(AppPaths::documentsDir());
    const QString path = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }
    AttachmentsCompanion file = AttachmentsCompanion::insert(QStringLiteral("photo.jpg"), path);
    file.moduleItemId = id;
    const qint64 attachmentId = waitFor(f.db.taskDao().insertAttachment(file));

    ModuleDetailState detail;
    detail.setRecordIdValue(double(id));
    detail.attach(*f.container);
    ASSERT_TRUE(spinUntil([&] { return detail.status() == QLatin1String("ready"); }));
    QSignalSpy deleted(&detail, &ModuleDetailState::deleted);
    QSignalSpy toasts(&detail, &ModuleDetailState::toastRequested);
    detail.deleteRecord();
    ASSERT_TRUE(spinUntil([&] { return deleted.count() == 1; }));
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts[0][0].toString(), QStringLiteral("记录已删除"));
    EXPECT_FALSE(f.record(id).has_value());
    EXPECT_FALSE(waitFor(f.db.taskDao().getAttachment(attachmentId)).has_value());
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(path); }));
    EXPECT_TRUE(spinUntil([&] { return detail.status() == QLatin1String("missing"); }));
}

TEST(ModuleEditSheetStateTest, aNewScheduleFromTheCalendarIsSavedAtNineOnThePresetDay)
{
    Fixture f;
    Sheet sheet(
        f, WorkModule::schedule, 0,
        {{QStringLiteral("date"), QStringLiteral("2026-03-12")}, {QStringLiteral("title"), QStringLiteral("忽略")}});
    EXPECT_EQ(sheet.state.headerTitle(), QStringLiteral("新建日程记录"));
    EXPECT_EQ(sheet.state.saveLabel(), QStringLiteral("创建记录"));
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("date")), QStringLiteral("2026-03-12"));
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("title")), QString());
    EXPECT_FALSE(sheet.state.isDirty());

    sheet.state.setText(QStringLiteral("title"), QStringLiteral(" 列席党办例会 "));
    sheet.state.setText(QStringLiteral("place"), QStringLiteral("党办"));
    sheet.state.setText(QStringLiteral("start"), QStringLiteral("09:00"));
    EXPECT_TRUE(sheet.state.isDirty());
    QSignalSpy saved(&sheet.state, &ModuleEditSheetState::saved);
    // A second tap while the save runs does nothing.
    sheet.state.save();
    EXPECT_TRUE(sheet.state.saving());
    sheet.save();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(sheet.toasts, QStringList{QStringLiteral("日程记录已创建")});
    const std::vector<ModuleItem> stored = f.records(WorkModule::schedule);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title(), QStringLiteral("列席党办例会"));
    EXPECT_EQ(stored[0].date(), at(3, 12, 9));
    EXPECT_EQ(stored[0].status(), TaskStatus::progress);
    EXPECT_EQ(stored[0].detail(), QStringLiteral(R"({"title":"列席党办例会","start":"09:00","place":"党办"})"));
}

TEST(ModuleEditSheetStateTest, editingKeepsStatusAndCreationAndDropsHiddenFields)
{
    Fixture f;
    const qint64 id = f.addRecord(WorkModule::document, QStringLiteral("通报"), at(1, 5, 9),
                                  QStringLiteral(R"({"title":"通报","receipt":"待回执","old":"x"})"));
    const ModuleItem before = *f.record(id);
    Sheet sheet(f, WorkModule::meeting, id);
    // The record's own module wins over the one the sheet was opened with.
    EXPECT_EQ(sheet.state.module(), QStringLiteral("document"));
    EXPECT_EQ(sheet.state.headerTitle(), QStringLiteral("编辑文件收发记录"));
    // A record without a direction starts with no chip chosen, whatever the default.
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("direction")), QString());
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("date")), QStringLiteral("2026-01-05"));

    sheet.state.chooseOption(QStringLiteral("direction"), QStringLiteral("发文"));
    sheet.state.setText(QStringLiteral("sendScope"), QStringLiteral("各科室"));
    sheet.save();
    EXPECT_EQ(sheet.toasts, QStringList{QStringLiteral("文件收发记录已更新")});
    const ModuleItem after = *f.record(id);
    EXPECT_EQ(after.detail(), QStringLiteral(R"({"title":"通报","direction":"发文","sendScope":"各科室"})"));
    EXPECT_EQ(after.createdAt(), before.createdAt());
    EXPECT_EQ(after.status(), before.status());
    EXPECT_EQ(after.date(), at(1, 5, 9));
    // The clock stands still here: the edit, in the second the record was made in, is stored a
    // second past that version, so that it never looks like the version it replaces.
    ASSERT_EQ(before.updatedAt(), Fixture::kNow);
    EXPECT_EQ(after.updatedAt(), Fixture::kNow.addSecs(1));
}

TEST(ModuleEditSheetStateTest, errorsStandUntilTypingButAPickKeepsThem)
{
    Fixture f;
    Sheet sheet(f, WorkModule::schedule);
    sheet.state.setText(QStringLiteral("start"), QStringLiteral("10:00"));
    sheet.state.setText(QStringLiteral("end"), QStringLiteral("09:00"));
    sheet.save();
    EXPECT_EQ(sheet.state.errors().value(QStringLiteral("title")), QStringLiteral("请填写事项标题"));
    EXPECT_TRUE(f.records(WorkModule::schedule).empty());
    sheet.state.setText(QStringLiteral("title"), QStringLiteral("例会"));
    EXPECT_FALSE(sheet.state.errors().contains(QStringLiteral("title")));
    sheet.save();
    EXPECT_EQ(sheet.state.errors().value(QStringLiteral("end")), QStringLiteral("结束时间需晚于开始时间"));
    EXPECT_FALSE(sheet.state.saving());
    // A picked time does not take the message away; the next save validates again.
    sheet.state.applyPick(QStringLiteral("end"), at(3, 7, 11, 5), true);
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("end")), QStringLiteral("11:05"));
    EXPECT_TRUE(sheet.state.errors().contains(QStringLiteral("end")));
    // A date-time pick without a time is stored at nine.
    Sheet meeting(f, WorkModule::meeting);
    meeting.state.applyPick(QStringLiteral("meetingAt"), at(4, 2, 0), false);
    EXPECT_EQ(meeting.state.texts().value(QStringLiteral("meetingAt")), QStringLiteral("2026-04-02T09:00:00.000"));
    EXPECT_TRUE(meeting.state.pickStart(QStringLiteral("meetingAt")).value(QStringLiteral("timed")).toBool());
    EXPECT_EQ(meeting.state.pickStart(QStringLiteral("meetingAt")).value(QStringLiteral("initial")).toDateTime(),
              at(4, 2, 9));
}

TEST(ModuleEditSheetStateTest, aLongValueShowsItsCounterAndIsRefusedAtSaveWithItsLimit)
{
    Fixture f;
    Sheet sheet(f, WorkModule::trip);
    ModuleFormModel &form = *sheet.state.fields();
    const auto rowOf = [&form](const QString &key) {
        for (int i = 0; i < form.rowCount(); ++i) {
            if (form.index(i).data(ModuleFormModel::KeyRole).toString() == key)
                return form.index(i);
        }
        return QModelIndex();
    };
    const QModelIndex summary = rowOf(QStringLiteral("summary"));
    const auto counterOf = [&] { return summary.data(ModuleFormModel::CounterRole).toString(); };
    sheet.state.setText(QStringLiteral("title"), QStringLiteral("社工站调研"));
    // Quiet until four fifths of the limit, then counting, red past it.
    sheet.state.setText(QStringLiteral("summary"), QString(3999, u'记'));
    EXPECT_EQ(counterOf(), QString());
    sheet.state.setText(QStringLiteral("summary"), QString(4000, u'记'));
    EXPECT_EQ(counterOf(), QStringLiteral("4000/5000"));
    EXPECT_FALSE(summary.data(ModuleFormModel::OverLimitRole).toBool());
    // A pasted ten million characters: counted, refused with the field's limit, kept in the form.
    const QString pasted(10'000'000, u'x');
    sheet.state.setText(QStringLiteral("summary"), pasted);
    EXPECT_EQ(counterOf(), QStringLiteral("10000000/5000"));
    EXPECT_TRUE(summary.data(ModuleFormModel::OverLimitRole).toBool());
    EXPECT_EQ(rowOf(QStringLiteral("time")).data(ModuleFormModel::CounterRole).toString(), QString());
    sheet.save();
    EXPECT_EQ(sheet.state.errors(),
              (QHash<QString, QString>{{QStringLiteral("summary"), QStringLiteral("摘要不能超过 5000 字")}}));
    EXPECT_EQ(summary.data(ModuleFormModel::ErrorRole).toString(), QStringLiteral("摘要不能超过 5000 字"));
    EXPECT_TRUE(f.records(WorkModule::trip).empty());
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("summary")).size(), pasted.size());
    // Cut back to the limit, the record saves.
    sheet.state.setText(QStringLiteral("summary"), pasted.left(5000));
    QSignalSpy saved(&sheet.state, &ModuleEditSheetState::saved);
    sheet.save();
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(f.records(WorkModule::trip).size(), 1u);
}

TEST(ModuleEditSheetStateTest, aFailedSaveClearsTheBusyStateSaysSoAndARetryWritesOnce)
{
    Fixture f;
    Sheet sheet(f, WorkModule::meeting);
    sheet.state.setText(QStringLiteral("title"), QStringLiteral("主任办公会"));
    f.breakRecordsTable(true);
    QSignalSpy saved(&sheet.state, &ModuleEditSheetState::saved);
    sheet.save();
    EXPECT_FALSE(sheet.state.saving());
    EXPECT_EQ(saved.count(), 0);
    ASSERT_EQ(sheet.toasts.size(), 1);
    EXPECT_TRUE(sheet.toasts[0].startsWith(QStringLiteral("保存失败："))) << sheet.toasts[0].toStdString();
    // The form keeps its values and saves once the database takes the write again.
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("title")), QStringLiteral("主任办公会"));
    f.breakRecordsTable(false);
    sheet.save();
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(f.records(WorkModule::meeting).size(), 1u);
    // A meeting without a meeting time is dated at the moment of saving.
    EXPECT_EQ(f.records(WorkModule::meeting)[0].date(), Fixture::kNow);
}

TEST(ModuleEditSheetStateTest, stagedTripPhotosAreAttachedOnSaveAndDeletedOnDismissal)
{
    Fixture f;
    f.files.next = PickedFile{QStringLiteral("现场.jpg"), QByteArray("jpeg-1")};
    {
        Sheet dismissed(f, WorkModule::trip);
        dismissed.staged.pick(QStringLiteral("gallery"));
        ASSERT_TRUE(spinUntil([&] { return dismissed.staged.count() == 1; }));
        EXPECT_TRUE(dismissed.state.isDirty());
        const QString path = dismissed.staged.rows().first().path;
        ASSERT_TRUE(QFile::exists(path));
        dismissed.state.close();
        EXPECT_FALSE(QFile::exists(path));
    }

    Sheet sheet(f, WorkModule::trip);
    EXPECT_EQ(sheet.state.texts().value(QStringLiteral("type")), QStringLiteral("外出调研"));
    sheet.state.setText(QStringLiteral("title"), QStringLiteral("社工站建设调研"));
    sheet.staged.pick(QStringLiteral("gallery"));
    ASSERT_TRUE(spinUntil([&] { return sheet.staged.count() == 1; }));
    f.files.next = PickedFile{QStringLiteral("合影.jpg"), QByteArray("jpeg-2")};
    sheet.staged.pick(QStringLiteral("gallery"));
    ASSERT_TRUE(spinUntil([&] { return sheet.staged.count() == 2; }));
    const QStringList paths{sheet.staged.rows()[0].path, sheet.staged.rows()[1].path};
    sheet.save();
    ASSERT_EQ(sheet.toasts.size(), 1);
    EXPECT_EQ(sheet.toasts[0], QStringLiteral("外出记录已创建 · 2 张现场照片 · 已存文件柜 · 已归集知识库"));
    const std::vector<ModuleItem> trips = f.records(WorkModule::trip);
    ASSERT_EQ(trips.size(), 1u);
    std::vector<Attachment> attached;
    for (const Attachment &file : waitFor(f.db.taskDao().getAllAttachments())) {
        if (file.moduleItemId() == trips[0].id())
            attached.push_back(file);
    }
    ASSERT_EQ(attached.size(), 2u);
    // Saved photos stay when the sheet goes.
    sheet.state.close();
    EXPECT_TRUE(QFile::exists(paths[0]));
    EXPECT_TRUE(QFile::exists(paths[1]));
}
