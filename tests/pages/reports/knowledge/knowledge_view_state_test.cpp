// The knowledge base without a window: its scope, labels, chips and search over the gathered
// files with the tasks and records they belong to, and an edit of one file touching one row.
#include "pages/reports/report_fixture.h"

#include "core/db/attachments_table.h"
#include "pages/reports/knowledge/knowledge_view_state.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

class KnowledgeTest : public ::testing::Test, public ReportFixture
{
protected:
    qint64 addFile(const QString &name, const QString &tags, std::optional<qint64> taskId = {},
                   std::optional<qint64> moduleItemId = {}, int minutesAgo = 0)
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/tmp/") + name);
        row.tags = tags;
        if (taskId)
            row.taskId = *taskId;
        if (moduleItemId)
            row.moduleItemId = *moduleItemId;
        row.createdAt = kReportNow.addSecs(-60 * minutesAgo);
        return waitFor(db.taskDao().insertAttachment(row));
    }

    QStringList names(KnowledgeViewState &view)
    {
        QStringList out;
        for (const KnowledgeLine &line : view.files()->lines())
            out.append(line.name);
        return out;
    }

    QStringList chipLabels(KnowledgeViewState &view)
    {
        QStringList out;
        for (const QVariant &chip : view.chips())
            out.append(chip.toMap().value(QStringLiteral("label")).toString());
        return out;
    }
};

TEST_F(KnowledgeTest, ScopeLabelsChipsAndSearch)
{
    const qint64 task = addTask(QStringLiteral("防汛检查"), QStringLiteral("防汛"), kReportNow);
    const qint64 deletedTask = addTask(QStringLiteral("已删任务"), QStringLiteral("防汛"), kReportNow);
    waitFor(db.taskDao().softDeleteRange({QStringLiteral("防汛")}, kReportNow.addDays(3)));
    const qint64 meeting = addRecord(WorkModule::meeting, QStringLiteral("主任办公会"), kReportNow);
    const qint64 kept = addTask(QStringLiteral("防汛检查"), QStringLiteral("督办"), kReportNow);
    Q_UNUSED(task);
    addFile(QStringLiteral("依据文件.pdf"), QStringLiteral(R"(["依据","上级"])"), {}, {}, 1);
    addFile(QStringLiteral("补充材料.docx"), QStringLiteral(R"(["依据补充"])"), {}, {}, 2);
    addFile(QStringLiteral("说明.txt"), QStringLiteral(R"(["非依据"])"), {}, {}, 3);
    addFile(QStringLiteral("坏标签.txt"), QStringLiteral("依据"), {}, {}, 4);
    addFile(QStringLiteral("会议纪要.docx"), QStringLiteral(R"(["会议"])"), {}, meeting, 5);
    addFile(QStringLiteral("孤儿.docx"), QStringLiteral("[]"), {}, 9999, 6);
    addFile(QStringLiteral("任务附件.xlsx"), QStringLiteral(R"(["上级","台账"])"), kept, {}, 7);
    addFile(QStringLiteral("旧任务.png"), QStringLiteral("[]"), deletedTask, {}, 8);

    KnowledgeViewState view;
    view.attach(*container);
    // The labels need the tasks and the records as well as the files.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(spinUntil([&] { return !container->tasks().allAttachmentsProvider().isLoading(); }));
    ASSERT_EQ(view.files()->rowCount(), 5);
    EXPECT_EQ(names(view),
              (QStringList{QStringLiteral("依据文件.pdf"), QStringLiteral("会议纪要.docx"), QStringLiteral("孤儿.docx"),
                           QStringLiteral("任务附件.xlsx"), QStringLiteral("旧任务.png")}));
    QStringList sources;
    for (const KnowledgeLine &line : view.files()->lines())
        sources.append(line.source);
    EXPECT_EQ(sources, (QStringList{QStringLiteral("文件柜 · 依据"), QStringLiteral("来自会议 · 主任办公会"),
                                    QStringLiteral("来自模块"), QStringLiteral("来自任务 · 防汛检查"),
                                    QStringLiteral("来自任务")}));
    EXPECT_EQ(view.countText(), QStringLiteral("按时间倒序 · 5 份"));
    EXPECT_EQ(chipLabels(view), (QStringList{QStringLiteral("全部"), QStringLiteral("任务附件"),
                                             QStringLiteral("模块附件"), QStringLiteral("依据"), QStringLiteral("上级"),
                                             QStringLiteral("会议"), QStringLiteral("台账")}));

    view.setFilter(QStringLiteral("__task"));
    EXPECT_EQ(names(view), (QStringList{QStringLiteral("任务附件.xlsx"), QStringLiteral("旧任务.png")}));
    EXPECT_EQ(chipLabels(view).mid(3), (QStringList{QStringLiteral("上级"), QStringLiteral("台账")}));
    view.setFilter(QStringLiteral("上级"));
    EXPECT_EQ(names(view), (QStringList{QStringLiteral("依据文件.pdf"), QStringLiteral("任务附件.xlsx")}));
    view.setFilter(QStringLiteral("依"));
    EXPECT_TRUE(view.empty());
    view.setFilter(QString());

    view.setSearch(QStringLiteral("  台账 "));
    EXPECT_EQ(names(view), (QStringList{QStringLiteral("任务附件.xlsx")}));
    view.setSearch(QStringLiteral(".PDF"));
    EXPECT_EQ(names(view), (QStringList{QStringLiteral("依据文件.pdf")}));
    view.setSearch(QStringLiteral("\""));
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(view.countText(), QStringLiteral("按时间倒序 · 0 份"));
}

TEST_F(KnowledgeTest, AFileOfEveryModuleIsLabelledWithThatModulesTitle)
{
    const std::vector<std::pair<WorkModule, QString>> modules{
        {WorkModule::meeting, QStringLiteral("来自会议 · 记录")},
        {WorkModule::document, QStringLiteral("来自文件收发 · 记录")},
        {WorkModule::trip, QStringLiteral("来自外出 · 记录")},
        {WorkModule::seal, QStringLiteral("来自用章 · 记录")},
        {WorkModule::supply, QStringLiteral("来自物资 · 记录")},
        {WorkModule::schedule, QStringLiteral("来自日程 · 记录")},
        {WorkModule::duty, QStringLiteral("来自值班 · 记录")},
    };
    QStringList expected;
    int minutesAgo = 0;
    for (const auto &[module, label] : modules) {
        const qint64 record = addRecord(module, QStringLiteral("记录"), kReportNow);
        addFile(nameOf(module) + QStringLiteral(".docx"), QStringLiteral("[]"), {}, record, ++minutesAgo);
        expected << label;
    }
    KnowledgeViewState view;
    view.attach(*container);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(spinUntil([&] { return view.files()->rowCount() == int(modules.size()); }));
    ASSERT_TRUE(spinUntil([&] { return !view.files()->lines().front().source.endsWith(QStringLiteral("模块")); }));
    QStringList sources;
    for (const KnowledgeLine &line : view.files()->lines())
        sources.append(line.source);
    EXPECT_EQ(sources, expected);
}

TEST_F(KnowledgeTest, AnEditTouchesOneRow)
{
    addFile(QStringLiteral("甲.pdf"), QStringLiteral(R"(["依据"])"), {}, {}, 1);
    const qint64 second = addFile(QStringLiteral("乙.pdf"), QStringLiteral(R"(["依据"])"), {}, {}, 2);
    KnowledgeViewState view;
    view.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return view.files()->rowCount() == 2; }));
    int resets = 0, removed = 0;
    QObject::connect(view.files(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(view.files(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    waitFor(db.taskDao().deleteAttachment(second));
    ASSERT_TRUE(spinUntil([&] { return view.files()->rowCount() == 1; }));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removed, 1);
}

}  // namespace
