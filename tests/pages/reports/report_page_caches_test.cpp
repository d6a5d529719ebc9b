// The weekly and knowledge views read what they show from caches kept beside the container:
// after every kind of change of the data (and of the weekly days), what a cache hands out
// equals the material computed afresh from the container's current values, and so does what
// an open view shows.
#include "pages/reports/report_fixture.h"

#include "core/db/attachments_table.h"
#include "core/db/cabinet_dao.h"
#include "core/db/module_items_table.h"
#include "core/reports/weekly_labels.h"
#include "core/reports/weekly_material.h"
#include "core/reports/weekly_state.h"
#include "pages/reports/knowledge/knowledge_view_state.h"
#include "pages/reports/weekly/weekly_view_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Which provider a change reaches, so that a step waits for it to arrive.
enum class CacheInput { tasks, records, files, days };

struct CacheStep
{
    const char *what;
    CacheInput input;
    std::function<void()> change;
};

struct PageCachesScene : ReportFixture
{
    // Runs the change and waits until the provider it reaches took a new value.
    bool apply(const CacheStep &step)
    {
        ProviderNotifier *reached = nullptr;
        switch (step.input) {
        case CacheInput::tasks:
            reached = &container->tasks().tasksProvider();
            break;
        case CacheInput::records:
            reached = &container->reports().allModuleItemsProvider();
            break;
        case CacheInput::files:
            reached = &container->tasks().allAttachmentsProvider();
            break;
        case CacheInput::days:
            break;
        }
        const quint64 before = reached ? reached->revision() : 0;
        step.change();
        return !reached || spinUntil([&] { return reached->revision() != before; });
    }

    qint64 addFile(const QString &name, const QString &tags, std::optional<qint64> taskId = {},
                   std::optional<qint64> moduleItemId = {})
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/tmp/") + name);
        row.tags = tags;
        if (taskId)
            row.taskId = *taskId;
        if (moduleItemId)
            row.moduleItemId = *moduleItemId;
        row.createdAt = kReportNow.addSecs(-60 * ++fileCount);
        return waitFor(db.taskDao().insertAttachment(row));
    }

    void setTask(qint64 id, TasksCompanion changes)
    {
        changes.updatedAt = kReportNow;
        ASSERT_TRUE(waitFor(db.taskDao().updateTaskFields(id, changes)));
    }

    ModuleItem record(qint64 id) const
    {
        for (const ModuleItem &item : container->reports().allModuleItemsProvider().valueOrEmpty()) {
            if (item.id() == id)
                return item;
        }
        throw std::runtime_error("no such record");
    }

    int fileCount = 0;
};

// collectWeeklyMaterial's bucket sizes over every category an entry can have.
QHash<QString, int> freshWeeklyCounts(ProviderContainer &container)
{
    const std::vector<Task> &tasks = container.tasks().tasksProvider().valueOrEmpty();
    const auto [start, end] = container.reports().weeklyRangeProvider()->range();
    QStringList categories = weeklyCategoryOptions(tasks);
    categories << QStringLiteral("未分类") << materialCategory(WorkModule::duty);
    const WeeklyMaterial material =
        collectWeeklyMaterial(tasks, container.reports().allModuleItemsProvider().valueOrEmpty(), start, end,
                              categories, container.foundation().nowProvider());
    QHash<QString, int> counts;
    for (const QString &category : material.byCategory.keys())
        counts.insert(category, int(material.byCategory.value(category).size()));
    return counts;
}

QHash<QString, int> weeklyChipCounts(const WeeklyViewState &view)
{
    QHash<QString, int> counts;
    for (const QVariant &chip : view.chips()) {
        const QVariantMap map = chip.toMap();
        if (const int count = map.value(QStringLiteral("count")).toInt())
            counts.insert(map.value(QStringLiteral("name")).toString(), count);
    }
    return counts;
}

}  // namespace

TEST(ReportPageCaches, TheWeeklyInputAfterEveryKindOfChangeEqualsAFreshCount)
{
    PageCachesScene scene;
    const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0));
    const qint64 flood = scene.addTask(QStringLiteral("汛期检查"), QStringLiteral("防汛"), monday.addDays(1));
    const qint64 lastWeek = scene.addTask(QStringLiteral("上周的事"), QStringLiteral("防汛"), monday.addDays(-5));
    scene.addTask(QStringLiteral("无类别"), QStringLiteral("  "), monday.addDays(2));
    const qint64 meeting = scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"), monday.addDays(4));
    ASSERT_TRUE(scene.settle());
    WeeklyInputCache &cache = WeeklyInputCache::of(*scene.container);
    EXPECT_EQ(&WeeklyInputCache::of(*scene.container), &cache) << "one cache per container";
    WeeklyViewState view;
    view.attach(*scene.container);

    qint64 added = 0;
    const CacheStep steps[] = {
        {"nothing changed", CacheInput::days, [] {}},
        {"a task added in the week, of a new category", CacheInput::tasks,
         [&] { added = scene.addTask(QStringLiteral("新任务"), QStringLiteral("督办"), monday.addDays(3)); }},
        {"a task added outside the week", CacheInput::tasks,
         [&] { scene.addTask(QStringLiteral("下周"), QStringLiteral("安全"), monday.addDays(7)); }},
        {"a task renamed", CacheInput::tasks, [&] { scene.setTask(flood, {.name = QStringLiteral("汛期复查")}); }},
        {"a task moved to another category", CacheInput::tasks,
         [&] { scene.setTask(added, {.category = QStringLiteral("防汛")}); }},
        {"a task completed", CacheInput::tasks,
         [&] { waitFor(scene.db.taskDao().updateStatus(flood, TaskStatus::done, kReportNow)); }},
        {"a task assigned into the week", CacheInput::tasks, [&] { scene.setTask(lastWeek, {.assignDate = monday}); }},
        {"a task deleted", CacheInput::tasks, [&] { waitFor(scene.db.taskDao().softDeleteTask(flood)); }},
        {"a record added", CacheInput::records,
         [&] { scene.addRecord(WorkModule::document, QStringLiteral("来文"), monday.addDays(1)); }},
        {"a duty record added", CacheInput::records,
         [&] { scene.addRecord(WorkModule::duty, QStringLiteral("值守"), monday.addDays(1)); }},
        {"a record moved out of the week", CacheInput::records,
         [&] {
             waitFor(scene.db.taskDao().updateModuleItem(scene.record(meeting).copyWith({.date = monday.addDays(9)})));
         }},
        {"the week moved on", CacheInput::days,
         [&] { scene.container->reports().weeklyRangeProvider()->set(monday.addDays(7), monday.addDays(11)); }},
        {"the days picked across two weeks", CacheInput::days,
         [&] { scene.container->reports().weeklyRangeProvider()->set(monday.addDays(-6), monday.addDays(8)); }},
        {"a task deleted for good", CacheInput::tasks, [&] { waitFor(scene.db.taskDao().deleteTask(added)); }},
        {"back to this week", CacheInput::days,
         [&] { scene.container->reports().weeklyRangeProvider()->resetToThisWeek(); }},
    };
    for (const CacheStep &step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(scene.apply(step));
        const auto [start, end] = scene.container->reports().weeklyRangeProvider()->range();
        const QHash<QString, int> fresh = freshWeeklyCounts(*scene.container);
        EXPECT_EQ(cache.options(), weeklyCategoryOptions(scene.container->tasks().tasksProvider().valueOrEmpty()));
        EXPECT_EQ(cache.counts(start, end), fresh);
        // The open view followed the change and shows the same counts for its options.
        QHash<QString, int> shown = fresh;
        shown.remove(QStringLiteral("未分类"));
        shown.remove(materialCategory(WorkModule::duty));
        EXPECT_EQ(view.options(), cache.options());
        EXPECT_EQ(weeklyChipCounts(view), shown);
    }
}

TEST(ReportPageCaches, TheKnowledgeBaseAfterEveryKindOfChangeEqualsAFreshBuild)
{
    PageCachesScene scene;
    const qint64 task = scene.addTask(QStringLiteral("防汛检查"), QStringLiteral("防汛"), kReportNow);
    const qint64 other = scene.addTask(QStringLiteral("督办"), QStringLiteral("督办"), kReportNow);
    const qint64 meeting = scene.addRecord(WorkModule::meeting, QStringLiteral("主任办公会"), kReportNow);
    scene.addFile(QStringLiteral("依据.pdf"), QStringLiteral(R"(["依据"])"));
    const qint64 taskFile = scene.addFile(QStringLiteral("任务附件.xlsx"), QStringLiteral("[]"), task);
    ASSERT_TRUE(scene.settle());
    ASSERT_TRUE(spinUntil([&] { return !scene.container->tasks().allAttachmentsProvider().isLoading(); }));
    KnowledgeBaseCache &cache = KnowledgeBaseCache::of(*scene.container);
    EXPECT_EQ(&KnowledgeBaseCache::of(*scene.container), &cache) << "one cache per container";
    KnowledgeViewState view;
    view.attach(*scene.container);

    qint64 plainFile = 0;
    const CacheStep steps[] = {
        {"nothing changed", CacheInput::days, [] {}},
        {"a basis file added", CacheInput::files,
         [&] { scene.addFile(QStringLiteral("制度.docx"), QStringLiteral(R"(["依据","上级"])")); }},
        {"a file without the basis tag added", CacheInput::files,
         [&] { plainFile = scene.addFile(QStringLiteral("草稿.txt"), QStringLiteral(R"(["草稿"])")); }},
        {"that file tagged as basis", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().updateAttachmentTags(plainFile, {QStringLiteral("依据")})); }},
        {"a file renamed", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().renameAttachment(plainFile, QStringLiteral("定稿.pdf"))); }},
        {"a second file of the task", CacheInput::files,
         [&] { scene.addFile(QStringLiteral("照片.png"), QStringLiteral("[]"), task); }},
        {"the task with files renamed", CacheInput::tasks,
         [&] { scene.setTask(task, {.name = QStringLiteral("防汛复查")}); }},
        {"a task without files renamed", CacheInput::tasks,
         [&] { scene.setTask(other, {.name = QStringLiteral("督办二")}); }},
        {"a file of a record added", CacheInput::files,
         [&] { scene.addFile(QStringLiteral("纪要.docx"), QStringLiteral("[]"), {}, meeting); }},
        {"the record renamed", CacheInput::records,
         [&] {
             waitFor(scene.db.taskDao().updateModuleItem(
                 scene.record(meeting).copyWith({.title = QStringLiteral("党组会")})));
         }},
        {"the task with files deleted", CacheInput::tasks, [&] { waitFor(scene.db.taskDao().softDeleteTask(task)); }},
        {"the task restored", CacheInput::tasks, [&] { waitFor(scene.db.taskDao().restoreTask(task)); }},
        {"a file of the task removed", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().deleteAttachment(taskFile)); }},
        {"the record deleted", CacheInput::records,
         [&] { waitFor(scene.db.taskDao().deleteModuleItem(scene.record(meeting))); }},
    };
    for (const CacheStep &step : steps) {
        SCOPED_TRACE(step.what);
        const auto before = cache.lines();
        QSignalSpy viewChanges(&view, &KnowledgeViewState::listChanged);
        ASSERT_TRUE(scene.apply(step));
        const std::vector<KnowledgeLine> fresh =
            knowledgeLines(scene.container->tasks().allAttachmentsProvider().valueOrEmpty(),
                           scene.container->tasks().tasksProvider().valueOrEmpty(),
                           scene.container->reports().allModuleItemsProvider().valueOrEmpty());
        ASSERT_FALSE(fresh.empty());
        const auto after = cache.lines();
        EXPECT_EQ(*after, fresh);
        const QList<KnowledgeLine> &shown = view.files()->lines();
        EXPECT_EQ(std::vector<KnowledgeLine>(shown.cbegin(), shown.cend()), fresh);
        // New lines exactly when they changed, and the open view lists again only then: a
        // write that names no file anew leaves both as they were.
        const bool sameLines = *after == *before;
        EXPECT_EQ(after == before, sameLines);
        EXPECT_EQ(viewChanges.isEmpty(), sameLines);
    }
}

// A knowledge view kept out of sight between two openings stops following its data; opened
// again it shows what a view made afresh over the same data shows (rows in order, sources,
// chips, count), on the first tab with no search or filter, whatever changed meanwhile and
// whatever was chosen before it was put away.
TEST(ReportPageCaches, AKnowledgeViewOpenedAgainShowsWhatAFreshViewShowsAfterEveryKindOfChange)
{
    PageCachesScene scene;
    const qint64 task = scene.addTask(QStringLiteral("防汛检查"), QStringLiteral("防汛"), kReportNow);
    const qint64 meeting = scene.addRecord(WorkModule::meeting, QStringLiteral("主任办公会"), kReportNow);
    const qint64 basis = scene.addFile(QStringLiteral("依据.pdf"), QStringLiteral(R"(["依据"])"));
    const qint64 taskFile = scene.addFile(QStringLiteral("任务附件.xlsx"), QStringLiteral(R"(["上级"])"), task);
    const QString folder = waitFor(scene.db.cabinetDao().createFolder(QStringLiteral("往来文件"), std::nullopt));
    ASSERT_TRUE(scene.settle());
    ASSERT_TRUE(spinUntil([&] { return !scene.container->tasks().allAttachmentsProvider().isLoading(); }));
    KnowledgeViewState kept;
    kept.attach(*scene.container);

    const auto addToFolder = [&](int count) {
        waitFor(scene.db.run([&](SqlConnection &c) {
            c.transaction([&] {
                for (int i = 0; i < count; ++i) {
                    const QString name = QStringLiteral("来文%1.pdf").arg(i);
                    AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/tmp/") + name);
                    row.tags = i % 3 == 0 ? QStringLiteral(R"(["依据","来文"])") : QStringLiteral("[]");
                    row.folderId = folder;
                    row.createdAt = kReportNow.addSecs(i);
                    insertRow(c, row);
                }
            });
        }));
    };
    const CacheStep steps[] = {
        {"nothing changed", CacheInput::days, [] {}},
        {"a basis file added", CacheInput::files,
         [&] { scene.addFile(QStringLiteral("制度.docx"), QStringLiteral(R"(["依据","上级"])")); }},
        {"a basis file renamed", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().renameAttachment(basis, QStringLiteral("依据定稿.pdf"))); }},
        {"a basis file moved into a folder", CacheInput::files,
         [&] { waitFor(scene.db.cabinetDao().moveFile(basis, folder)); }},
        {"a large folder of files added", CacheInput::files, [&] { addToFolder(300); }},
        {"a file's tags changed", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().updateAttachmentTags(taskFile, {QStringLiteral("督办")})); }},
        {"the basis tag taken off a file", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().updateAttachmentTags(basis, {QStringLiteral("草稿")})); }},
        {"the task with files renamed", CacheInput::tasks,
         [&] { scene.setTask(task, {.name = QStringLiteral("防汛复查")}); }},
        {"a file of a record added", CacheInput::files,
         [&] { scene.addFile(QStringLiteral("纪要.docx"), QStringLiteral("[]"), {}, meeting); }},
        {"the record renamed", CacheInput::records,
         [&] {
             waitFor(scene.db.taskDao().updateModuleItem(
                 scene.record(meeting).copyWith({.title = QStringLiteral("党组会")})));
         }},
        {"a file of the task removed", CacheInput::files,
         [&] { waitFor(scene.db.taskDao().deleteAttachment(taskFile)); }},
        {"the large folder removed", CacheInput::files, [&] { waitFor(scene.db.cabinetDao().deleteFolder(folder)); }},
        {"the task with files deleted", CacheInput::tasks, [&] { waitFor(scene.db.taskDao().softDeleteTask(task)); }},
    };
    bool choose = false;
    for (const CacheStep &step : steps) {
        SCOPED_TRACE(step.what);
        // Every other time chosen before it was put away: the other tab, a search and a filter;
        // else left as opened, so that only the change of the data makes the list differ.
        choose = !choose;
        SCOPED_TRACE(choose ? "chosen before" : "nothing chosen before");
        if (choose) {
            kept.setFilter(QStringLiteral("依据"));
            kept.setSearch(QStringLiteral("pdf"));
            kept.setTab(1);
        }
        kept.rest();
        ASSERT_TRUE(scene.apply(step));
        ASSERT_TRUE(scene.settle());
        kept.reopen();

        KnowledgeViewState fresh;
        fresh.attach(*scene.container);
        ASSERT_FALSE(fresh.files()->lines().isEmpty());
        EXPECT_EQ(kept.tab(), 0);
        EXPECT_EQ(kept.search(), QString());
        EXPECT_EQ(kept.filter(), QString());
        EXPECT_EQ(kept.files()->lines(), fresh.files()->lines());
        EXPECT_EQ(kept.chips(), fresh.chips());
        EXPECT_EQ(kept.countText(), fresh.countText());
    }
}
