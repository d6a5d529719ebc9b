/*
 * Checks the keyword search over tasks and cabinet files and the subtitle lines of the rows found.
 * The filters return tasks or files, which the tests reduce to ids to compare both selection and
 * order. Tags are stored as JSON text, so reading them has its own test.
 */
#include "core/tasks/task_search.h"

#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

QList<qint64> foundIds(const std::vector<Task> &tasks)
{
    QList<qint64> ids;
    for (const Task &t : tasks)
        ids << t.id();
    return ids;
}

QList<qint64> foundIds(const std::vector<Attachment> &files)
{
    QList<qint64> ids;
    for (const Attachment &f : files)
        ids << f.id();
    return ids;
}

class TaskSearch : public ::testing::Test
{
protected:
    // Deadline order differs from id order, so a sorted result is 2, 3, 1. The word "盖章" stands in
    // the checklist of task 2 and in the summary and department of task 3.
    std::vector<Task> tasks{
        taskRow({.id = 1, .name = u8("汛期检查"), .deadline = localAt("2024-05-20 09:00"), .code = u8("abc-7")}),
        taskRow({.id = 2,
                 .name = u8("报送材料"),
                 .deadline = localAt("2024-05-16 09:00"),
                 .checklist = u8(R"([{"id":"c1","text":"盖章 Stamp","done":false,"doneAt":""}])")}),
        taskRow({.id = 3,
                 .name = u8("会议纪要"),
                 .deadline = localAt("2024-05-18 09:00"),
                 .remark = u8("急"),
                 .workSummary = u8("盖章已完成"),
                 .department = u8("盖章科")}),
    };
};

TEST_F(TaskSearch, aBlankQueryListsEveryTaskByDeadline)
{
    EXPECT_EQ(foundIds(filterTasksByKeyword(tasks, QStringLiteral("   "))), (QList<qint64>{2, 3, 1}));
}

TEST_F(TaskSearch, upperCaseQueryWithBlanksFindsALowerCaseCode)
{
    // The query is trimmed and compared without case, so it finds the code "abc-7".
    EXPECT_EQ(foundIds(filterTasksByKeyword(tasks, QStringLiteral("  ABC "))), (QList<qint64>{1}));
}

TEST_F(TaskSearch, aChecklistItemMatchesButDepartmentAndSummaryDoNot)
{
    // Task 3 holds this word in two fields and is still not found, as neither is searched. Its
    // remark is, as the last check shows.
    EXPECT_EQ(foundIds(filterTasksByKeyword(tasks, u8("盖章"))), (QList<qint64>{2}));
    EXPECT_EQ(foundIds(filterTasksByKeyword(tasks, QStringLiteral("stamp"))), (QList<qint64>{2}));
    EXPECT_EQ(foundIds(filterTasksByKeyword(tasks, u8("急"))), (QList<qint64>{3}));
}

TEST(CabinetFileSearch, findsFilesOfNoTaskByNameOrTagInAnyCase)
{
    // File 2 matches by name but belongs to task 5, so the cabinet search leaves it out. File 1 is
    // found by its name and file 3 by a tag.
    const std::vector<Attachment> files{
        attachmentRow({.id = 1, .name = QStringLiteral("Budget-ABC.xlsx")}),
        attachmentRow({.id = 2, .taskId = qint64(5), .name = QStringLiteral("abc.pdf")}),
        attachmentRow({.id = 3, .name = QStringLiteral("plan.docx"), .tags = u8(R"(["合同","abc类"])")}),
        attachmentRow({.id = 4, .name = QStringLiteral("other.txt")}),
    };
    EXPECT_EQ(foundIds(filterCabinetFiles(files, QStringLiteral(" AbC "))), (QList<qint64>{1, 3}));
    // The third argument filters by tag, here with an empty keyword that excludes nothing.
    EXPECT_EQ(foundIds(filterCabinetFiles(files, QString(), u8("合同"))), (QList<qint64>{3}));
}

TEST(CabinetFileSearch, malformedTagTextGivesNoTagsAndOtherElementsGiveTheirText)
{
    EXPECT_TRUE(parseAttachmentTags(QStringLiteral("not json")).isEmpty());
    // A number in the array becomes its text instead of being dropped, so the tags around it keep
    // their places.
    EXPECT_EQ(parseAttachmentTags(QStringLiteral(R"(["a",3,"b"])")), (QStringList{"a", "3", "b"}));
    EXPECT_EQ(parseAttachmentTags(QStringLiteral(R"([1,2])")), (QStringList{"1", "2"}));
}

TEST(SearchRows, subtitlesFollowTheTaskStateAndTheFileTags)
{
    const QDateTime now = localAt("2024-05-15 10:00");
    // Only 40 hours have passed, which is one full day, but the text says 2 because 13 and 15 May
    // are two calendar days apart.
    EXPECT_EQ(searchTaskSubtitle(taskRow({.deadline = localAt("2024-05-13 18:00"), .remark = u8("急")}), now),
              u8("截止 超期 2 天 · 急"));
    EXPECT_EQ(
        searchTaskSubtitle(taskRow({.status = TaskStatus::done, .completedAt = localAt("2024-05-03 10:00")}), now),
        u8("办结 05-03"));
    // A done task without a completion time shows a dash in place of the date.
    EXPECT_EQ(searchTaskSubtitle(taskRow({.status = TaskStatus::done}), now), u8("办结 —"));
    EXPECT_EQ(
        searchFileSubtitle(attachmentRow({.tags = u8(R"(["合同","年度"])"), .createdAt = localAt("2024-04-02 08:00")})),
        u8("文件柜 · 04-02 · 合同 / 年度"));
}

}  // namespace
