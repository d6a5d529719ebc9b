// The phone cabinet's names, sizes, paths and due texts.
#include "pages/cabinet/phone/cabinet_phone_texts.h"

#include "core/db/attachments_table.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(FmTypeVisual, LabelsFollowTheLowerCasedExtension)
{
    const struct
    {
        const char *name;
        const char *label;
    } cases[] = {{"报告.DOCX", "DOC"}, {"archive.tar.gz", "GZ"}, {"notes.markdown", "MARK"}, {".env", "文件"},
                 {"a.", "文件"},       {"会议.m4a", "录音"},     {"x.OPUS", "录音"},         {"表.csv", "XLS"},
                 {"图.heic", "IMG"},   {"讲稿.pptx", "PPT"},     {"包.7z", "ZIP"},           {"说明.md", "TXT"},
                 {"无扩展名", "文件"}, {"扫描件.pdf", "PDF"}};
    for (const auto &c : cases)
        EXPECT_EQ(fmTypeVisual(u(c.name)).label, u(c.label)) << c.name;
}

TEST(FmStagingSizeLabel, MegabytesKilobytesAndBytes)
{
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {{1048575, "1024 KB"}, {1048576, "1.0 MB"}, {1023, "1023 B"}, {1536, "2 KB"}, {0, "0 B"}};
    for (const auto &c : cases)
        EXPECT_EQ(fmStagingSizeLabel(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

Attachment dueFile(const std::optional<QDateTime> &due, bool done = false, bool ignored = false)
{
    AttachmentsCompanion row;
    row.dueDate = due ? ColumnValue<QDateTime>(*due) : ColumnValue<QDateTime>::null();
    row.doneFlag = done;
    row.ignoreFlag = ignored;
    return attachmentRow(row);
}

TEST(PhoneDueBadge, DayCountsDoneAndIgnored)
{
    const QDateTime now(QDate(2024, 5, 15), QTime(10, 0));
    const QDateTime today(QDate(2024, 5, 15), QTime(0, 0));
    const struct
    {
        std::optional<QDateTime> due;
        bool done;
        bool ignored;
        std::optional<PhoneDueBadge> badge;
    } cases[] = {
        {std::nullopt, false, false, std::nullopt},
        {today.addDays(-1), false, false, PhoneDueBadge{u("超期 1 天"), PhoneDueKind::overdue}},
        {today, false, false, PhoneDueBadge{u("今天到期"), PhoneDueKind::soon}},
        {today.addDays(3), false, false, PhoneDueBadge{u("剩 3 天"), PhoneDueKind::soon}},
        {today.addDays(4), false, false, std::nullopt},
        {today.addDays(-30), true, false, PhoneDueBadge{u("已办结"), PhoneDueKind::done}},
        {today, false, true, PhoneDueBadge{u("已忽略"), PhoneDueKind::ignored}},
        {today, true, true, PhoneDueBadge{u("已办结"), PhoneDueKind::done}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(phoneDueBadgeOf(dueFile(c.due, c.done, c.ignored), now), c.badge)
            << (c.due ? qPrintable(c.due->toString(Qt::ISODate)) : "none");
    }
}

TEST(FmtDueShort, TwoDigitMonthAndDay)
{
    EXPECT_EQ(fmtDueShort(QDateTime(QDate(2024, 3, 7), QTime(0, 0))), QStringLiteral("03-07"));
}

}  // namespace
