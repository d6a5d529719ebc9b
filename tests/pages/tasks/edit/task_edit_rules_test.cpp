#include "pages/tasks/edit/task_edit_rules.h"

#include <gtest/gtest.h>

TEST(TaskEditRulesTest, ANewTaskIsDueAtTheEndOfTheDayTwoDaysOn)
{
    EXPECT_EQ(defaultDeadlineForNewTask(QDateTime(QDate(2026, 3, 1), QTime(23, 30))),
              QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59)));
}

TEST(TaskEditRulesTest, OnlyAnEndOfDayDeadlineOnTheNextThreeDaysMarksADateChip)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(10, 0));
    EXPECT_EQ(quickDateOf(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59)), now), QuickDate::tomorrow);
    EXPECT_EQ(quickDateOf(QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59)), now), QuickDate::dayAfter);
    EXPECT_EQ(quickDateOf(QDateTime(QDate(2026, 3, 2), QTime(18, 0)), now), QuickDate::custom);
    EXPECT_EQ(quickDateOf(QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)), now), QuickDate::custom);
    EXPECT_EQ(quickDateDeadline(now, 2), QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59)));
}

TEST(TaskEditRulesTest, SizesAreShownInBytesKilobytesOrMegabytes)
{
    EXPECT_EQ(formatAttachmentBytes(1023), QStringLiteral("1023 B"));
    EXPECT_EQ(formatAttachmentBytes(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(formatAttachmentBytes(20'971'520), QStringLiteral("20.0 MB"));
}

TEST(TaskEditRulesTest, ADropKeepsFiveAllowedFilesUpToTwentyMebibytes)
{
    const DroppedBatch mixed = screenDroppedBatch({ExternalDroppedFile(QStringLiteral(".env"), QByteArray("x")),
                                                   ExternalDroppedFile(QStringLiteral("README"), QByteArray("x")),
                                                   ExternalDroppedFile::unread(QStringLiteral("full.pdf"), 20'971'520),
                                                   ExternalDroppedFile::unread(QStringLiteral("big.pdf"), 20'971'521)});
    ASSERT_EQ(mixed.accepted.size(), 2);
    EXPECT_EQ(mixed.accepted[0].name, QStringLiteral("README"));
    EXPECT_EQ(mixed.message, QStringLiteral("已添加 2 个待挂附件 · 跳过：类型不支持 1 个、超 20MB 1 个"));
    EXPECT_TRUE(screenDroppedBatch({}).message.isEmpty());

    // Folders and special files of the same drop are counted in the same message.
    EXPECT_EQ(screenDroppedBatch({ExternalDroppedFile(QStringLiteral("a.pdf"), QByteArray("x"))}, 2).message,
              QStringLiteral("已添加 1 个待挂附件 · 跳过：无法读取 2 个"));
    EXPECT_EQ(screenDroppedBatch({}, 1).message, QStringLiteral("未添加附件 · 无法读取 1 个"));
    // A link into the system's trees is neither staged nor called unreadable.
    const DroppedBatch system = screenDroppedBatch({ExternalDroppedFile::inSystemTree(QStringLiteral("env.txt"))});
    EXPECT_TRUE(system.accepted.isEmpty());
    EXPECT_EQ(system.message, QStringLiteral("未添加附件 · 指向系统目录（/proc、/sys、/dev）1 个"));
}

TEST(TaskEditRulesTest, TheSavedToastCountsPhotosAndFilesSeparately)
{
    EXPECT_EQ(taskSavedMessage(false, std::nullopt, 2, 2, 7),
              QStringLiteral("任务已创建 · 已存 2 张现场照片 · 已归集知识库 · 已存 2 个附件 · 已归集知识库"));
    EXPECT_EQ(taskSavedMessage(true, QStringLiteral("会议"), 0, 0, 7), QStringLiteral("任务已更新"));
}
