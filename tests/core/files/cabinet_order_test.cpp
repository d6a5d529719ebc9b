/*
 * Checks the order and the selection of files and folders in the cabinet list. Smart sorting rests
 * on the first number that can be read from a name, in digits or Chinese numerals, so the tests go
 * from that number to the comparison of two names and then to the sorting of whole lists.
 * Red-flagged entries come before the others in each file sort mode and among folders. The enum
 * names used to store or restore a mode are checked by a round trip.
 */
#include "core/files/cabinet_order.h"

#include "cabinet_rows.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

std::vector<qint64> fileIdsOf(const std::vector<Attachment> &files)
{
    std::vector<qint64> ids;
    for (const Attachment &file : files)
        ids.push_back(file.id());
    return ids;
}

}  // namespace

TEST(CabinetOrder, FirstLeadingNumberReadsDigitsAndChineseNumerals)
{
    struct Case
    {
        const char *name;
        std::optional<qint64> expected;
    };
    // Without a ten, numerals are read digit by digit, so 二零二四 is 2024; with tens the parts add
    // up, so 二十二十 is 20 plus 20. The run 一二十 is no valid number and the search moves on to 5, but
    // a digit run too large for 64 bits ends it without a result. In 一百二十 the reading stops before
    // 百 and gives 1. Full-width digits, 两 and a lone 〇 do not count as numbers.
    const Case cases[] = {
        {"报告.pdf", std::nullopt},
        {"第3次会议纪要", 3},
        {"第十二次会议", 12},
        {"第二十次会议", 20},
        {"十", 10},
        {"十五号文件", 15},
        {"三十二", 32},
        {"二十二十", 40},
        {"二零二四年总结", 2024},
        {"一二", 12},
        {"编号007", 7},
        {"一百二十", 1},
        {"一二十 then 5", 5},
        {"v2 第三版", 2},
        {"1234567890123456789012345 then 5", std::nullopt},
        {"９全角 then 两个", std::nullopt},
        {"〇 then 8", 8},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firstLeadingNumber(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST(CabinetOrder, SmartCompareOrdersByNumberThenText)
{
    struct Case
    {
        const char *a;
        const char *b;
        int sign;
    };
    // A name with a number comes before one without, and equal numbers or none at all leave the
    // decision to the text. Text compares by code unit, so capital B precedes small a.
    const Case cases[] = {
        {"第3次", "第十二次", -1}, {"第二十次", "第十二次", 1},
        {"第3次", "无编号", -1},   {"无编号", "第3次", 1},
        {"3a", "3b", -1},          {"B", "a", -1},
        {"同名", "同名", 0},
    };
    for (const Case &c : cases) {
        const int got = smartNameCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to -1, 0 or 1, because the size of a comparison result carries no
        // meaning, just its sign.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(CabinetOrder, SortPutsRedFlaggedFirstThenTheModeThenTheId)
{
    // The rows contain ties on purpose: 6 and 8 share a name, 3 and 6, 7 and 8, and 2 and 5 share
    // a creation time. File 5 has the highest number and one of the oldest dates, so its first
    // place can come from nothing but the red flag.
    const std::vector<Attachment> files{
        cabinetFileRow(1, u8("第二十次.pdf"), {.createdAt = localAt("2026-01-03 09:00")}),
        cabinetFileRow(2, u8("第3次.pdf"), {.createdAt = localAt("2026-01-01 09:00")}),
        cabinetFileRow(3, u8("无编号.pdf"), {.createdAt = localAt("2026-01-05 09:00")}),
        cabinetFileRow(4, u8("第十二次.pdf"), {.createdAt = localAt("2026-01-02 09:00")}),
        cabinetFileRow(5, u8("第九十九次.pdf"), {.createdAt = localAt("2026-01-01 09:00"), .redFlag = true}),
        cabinetFileRow(6, QStringLiteral("Apple.txt"), {.createdAt = localAt("2026-01-05 09:00")}),
        cabinetFileRow(7, QStringLiteral("apple.txt"), {.createdAt = localAt("2026-01-04 09:00")}),
        cabinetFileRow(8, QStringLiteral("Apple.txt"), {.createdAt = localAt("2026-01-04 09:00")}),
    };
    struct Case
    {
        FmSortMode mode;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        // Code-unit order: capitals before small letters, Latin before Chinese; equal names by id.
        {FmSortMode::name, {5, 6, 8, 7, 3, 2, 1, 4}},
        // Newest first; the same second by id.
        {FmSortMode::date, {5, 3, 6, 7, 8, 1, 4, 2}},
        // 3, 12, 20 before names without a number; equal names by id.
        {FmSortMode::smart, {5, 2, 4, 1, 6, 8, 7, 3}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fileIdsOf(sortCabinetFiles(files, c.mode)), c.expected) << nameOf(c.mode).toStdString();
        // Sorting the same files backwards must give the same list. This shows that ties are
        // settled by id and not by the position in the input, which a stable sort without the id
        // would keep.
        std::vector<Attachment> reversed(files.rbegin(), files.rend());
        EXPECT_EQ(fileIdsOf(sortCabinetFiles(reversed, c.mode)), c.expected) << "reversed input";
    }
    EXPECT_TRUE(sortCabinetFiles({}, FmSortMode::smart).empty());
}

TEST(CabinetOrder, NameFilterTrimsAndIgnoresCase)
{
    const std::vector<Attachment> files{cabinetFileRow(1, QStringLiteral("Report.PDF")),
                                        cabinetFileRow(2, u8("会议纪要.docx")),
                                        cabinetFileRow(3, QStringLiteral("report-old.txt"))};
    struct Case
    {
        const char *query;
        std::vector<qint64> expected;
    };
    // A query of blanks is the same as none and keeps each file. The match may be anywhere in the
    // name, and the files stay in the order in which they came.
    const Case cases[] = {
        {"", {1, 2, 3}}, {"   ", {1, 2, 3}}, {"REPORT", {1, 3}}, {"  report ", {1, 3}}, {"纪要", {2}}, {"nothing", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileIdsOf(filterFilesByName(files, QString::fromUtf8(c.query))), c.expected) << c.query;
}

TEST(CabinetOrder, FolderNodesRedFlaggedFirstKeepingTheirOrder)
{
    const std::vector<FolderNode> nodes{{folderRow("a", "cabinet-root", "A"), {}},
                                        {folderRow("b", "cabinet-root", "B", true), {}},
                                        {folderRow("c", "cabinet-root", "C"), {}},
                                        {folderRow("d", "cabinet-root", "D", true), {}}};
    QStringList ids;
    // The result holds pointers, not copies, and nodes stays alive and unchanged throughout the
    // loop.
    for (const FolderNode *node : fmSortFolderNodesRedFirst(nodes))
        ids.append(node->folder.id());
    EXPECT_EQ(ids, (QStringList{"b", "d", "a", "c"}));
}

TEST(CabinetOrder, ModesRoundTripByNameAndCarryTheirLabels)
{
    EXPECT_EQ(labelOf(FmSortMode::smart), u8("智能排序"));
    EXPECT_EQ(labelOf(FmViewMode::indexed), u8("索引信息"));
    // Goes through the enum's own list of values, so a mode added to that list is covered here
    // without a change. A name that belongs to no mode gives nullopt instead of a default.
    for (FmSortMode mode : EnumValues<FmSortMode>::all)
        EXPECT_EQ(fmSortModeFromName(nameOf(mode)), mode);
    for (FmViewMode mode : EnumValues<FmViewMode>::all)
        EXPECT_EQ(fmViewModeFromName(nameOf(mode)), mode);
    EXPECT_EQ(fmViewModeFromName(QStringLiteral("grid")), std::nullopt);
}
