/*
 * Checks what the profile page shows for a stored resume, and how the work record list model words
 * its rows. The view tests write a resume to the preferences, hand the container to the view and
 * read its cells, flags and rows. The row tests fill a model directly, with no container, to check
 * the placeholder texts and the first and last flags.
 */
#include "pages/account/profile_view_state.h"
#include "support/utf8_text.h"

#include "profile_fixture.h"

namespace {

// Keeps the cells' order, so a comparison with a list checks the order of the fields as well as
// their presence.
QStringList labelsOf(const QVariantList &cells)
{
    QStringList labels;
    for (const QVariant &cell : cells)
        labels.append(cell.toMap().value(QStringLiteral("label")).toString());
    return labels;
}

class ProfileViewStateTest : public ProfileContainerTest
{
protected:
    ProfileViewState view;
};

}  // namespace

TEST_F(ProfileViewStateTest, ShowsOnlyTheSectionsThatHoldSomething)
{
    // Each row pairs a resume with the sections it should leave visible. Blank texts count as
    // nothing stored, while a single work record is enough to make the profile not empty, even
    // with no labels and no biography.
    const struct
    {
        const char *what;
        std::optional<ProfileResume> resume;
        bool empty;
        QStringList labels;
        bool bio;
        int works;
    } cases[] = {
        {"nothing stored", std::nullopt, true, {}, false, 0},
        {"only blanks", ProfileResume{u8("  "), u8(" "), {}, {}, {}, {}, {}, {}}, true, {}, false, 0},
        {"only a work record",
         ProfileResume{{}, {}, {}, {}, {}, {}, {}, {work("2019", "", "甲", "")}},
         false,
         {},
         false,
         1},
        {"some basic fields in their fixed order",
         ProfileResume{u8("简介"), {}, u8("群众"), u8("大学本科"), {}, {}, u8("a@b.cn"), {}},
         false,
         {u8("政治面貌"), u8("学　　历"), u8("电子邮箱")},
         true,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one preference store, so the resume of the case before must go first;
        // otherwise a case with nothing stored would show it.
        prefs.remove(ProfilePrefs::resumeKey);
        if (c.resume)
            prefs.setString(ProfilePrefs::resumeKey, c.resume->encode());
        view.setContainer(container.get());
        // The container is the same on each turn and the preference was changed behind the view,
        // so the view is told to read again.
        view.reload();
        EXPECT_EQ(view.empty(), c.empty);
        EXPECT_EQ(labelsOf(view.infoCells()), c.labels);
        EXPECT_EQ(view.hasBio(), c.bio);
        EXPECT_EQ(view.works()->count(), c.works);
    }
}

TEST_F(ProfileViewStateTest, WorkRowsShowThePeriodWithAnOpenEndAsToday)
{
    storeResume(
        ProfileResume{{}, {}, {}, {}, {}, {}, {}, {work("2019.7", "", "甲", ""), work("2012", "2019", "乙", "")}});
    view.setContainer(container.get());
    WorkRecordListModel *rows = view.works();
    ASSERT_EQ(rows->count(), 2);
    EXPECT_EQ(rows->data(rows->index(0), WorkRecordListModel::PeriodRole).toString(), u8("2019.7 — 至今"));
    EXPECT_EQ(rows->data(rows->index(1), WorkRecordListModel::PeriodRole).toString(), u8("2012 — 2019"));
    // Only the bottom row is the last one; with two rows that is index 1.
    EXPECT_FALSE(rows->data(rows->index(0), WorkRecordListModel::LastRole).toBool());
    EXPECT_TRUE(rows->data(rows->index(1), WorkRecordListModel::LastRole).toBool());
}

TEST(WorkRecordRows, TheEditorsPeriodLineAndEmployerLineFillTheGaps)
{
    // With only an end, the first dash stands for the missing start and the second is the
    // separator, giving "— — 2020". With only a start the end reads as today, and with neither a
    // single placeholder replaces the whole period.
    const struct
    {
        WorkRecord record;
        const char *period;
        const char *org;
    } cases[] = {
        {WorkRecord{}, "未填写时段", "未填写单位"},
        {WorkRecord{QString(), QStringLiteral("2020"), QString(), QString()}, "— — 2020", "未填写单位"},
        {WorkRecord{QStringLiteral("2018"), QString(), QStringLiteral("甲"), QString()}, "2018 — 至今", "甲"},
    };
    WorkRecordListModel rows;
    for (const auto &c : cases) {
        // Replaces the previous case's record, so row 0 is always the current one.
        rows.setRecords({c.record});
        EXPECT_EQ(rows.data(rows.index(0), WorkRecordListModel::EditorPeriodRole).toString(), u8(c.period));
        EXPECT_EQ(rows.data(rows.index(0), WorkRecordListModel::OrgLineRole).toString(), u8(c.org));
    }
}

TEST(WorkRecordRows, AMovedRowTellsEveryRowItsEnds)
{
    WorkRecordListModel rows;
    QList<WorkRecord> records;
    for (const char *from : {"a", "b", "c", "d"})
        records.append(WorkRecord{QString::fromLatin1(from), {}, {}, {}});
    rows.setRecords(records);
    // The second argument is the index the row ends up at: a b c d becomes b c a d. Were it the
    // row to insert before, the result would be b a c d.
    rows.moveRecord(0, 2);
    QStringList order;
    for (const WorkRecord &r : rows.records())
        order.append(r.from);
    EXPECT_EQ(order, QStringList({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d")}));
    // The moved record was first and must have lost that flag, while "b" has gained it without
    // being moved itself.
    EXPECT_FALSE(rows.data(rows.index(2), WorkRecordListModel::FirstRole).toBool());
    EXPECT_TRUE(rows.data(rows.index(0), WorkRecordListModel::FirstRole).toBool());
}
