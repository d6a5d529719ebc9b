/*
 * Checks how the duty of a day is worked out, starting from a small fixed roster that the tests
 * extend with absences, swaps and check-ins. The expected results show three stages: the rotation
 * counted from the anchor gives the member due, an absence passes the turn to the next present
 * member, and swap records then change that result in seq order. The preview, the search for the
 * user's next duty and the month ledger are checked against the same stages. Tests build their own
 * data on top of shared constants, so they can run in any order.
 */
#include "core/calendar/duty_rotation.h"
#include "test_days.h"

#include <gtest/gtest.h>

// Readable failure output for resolved days.
void PrintTo(const DutyDayResult &result, std::ostream *out)
{
    *out << dayKey(result.day).toStdString() << " "
         << result.memberId.value_or(QStringLiteral("(nobody)")).toStdString() << " "
         << labelOf(result.origin).toStdString() << " \"" << result.note.toStdString() << '"';
}

namespace {

// Results carry these ids, while notes carry the display names, as in 王五 顶 李四 for C and B.
const QString A = QStringLiteral("a");
const QString B = QStringLiteral("b");
const QString C = QStringLiteral("c");
const QString L = QStringLiteral("lead");

// A, B and C take turns from Monday 2026-03-02; the leader is listed between A and B.
DutyRosterData roster()
{
    DutyRosterData data = DutyRosterData::empty();
    // The third value marks a leader, who takes no turn, so the rotation is A, B, C although four
    // members are listed. If L were counted, B and C would come a day later.
    data.config.members = {{A, QStringLiteral("张三"), false},
                           {L, QStringLiteral("刘主任"), true},
                           {B, QStringLiteral("李四"), false},
                           {C, QStringLiteral("王五"), false}};
    data.config.anchor = day("2026-03-02");
    return data;
}

// Both ends are included, so an equal start and end cover one day. The id is built from the member
// alone, so two absences of one member would share it.
DutyAbsence absence(const QString &memberId, const char *start, const char *end)
{
    return DutyAbsence{QStringLiteral("a-") + memberId, memberId, day(start), day(end), QString()};
}

// For a cover, a is the member replaced and b the one who steps in; a swap works whichever of the
// two is on duty. The seq also forms the id, so records of one list need distinct numbers.
DutySwapRecord change(const char *date, DutySwapKind kind, const QString &a, const QString &b, qint64 seq)
{
    return DutySwapRecord{QStringLiteral("s-%1").arg(seq), day(date), kind, a, b, seq};
}

}  // namespace

// The turn is the distance from the anchor modulo three. 365 days on leaves a remainder of 2,
// which gives C. Before the anchor the remainder must not turn negative: 2026-02-28 is two days
// earlier and has to give B, the member at position 1.
TEST(DutyRotation, TakesTurnsFromTheAnchorInBothDirectionsSkippingLeaders)
{
    const DutyRosterData data = roster();
    struct Case
    {
        const char *date;
        QString member;
    };
    const Case cases[] = {
        {"2026-02-27", A}, {"2026-02-28", B}, {"2026-03-01", C}, {"2026-03-02", A},
        {"2026-03-03", B}, {"2026-03-04", C}, {"2026-03-05", A}, {"2027-03-02", C},  // 365 days on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(theoreticalMember(data.config, day(c.date)), c.member);
        // Without absences or swaps the resolved day is the plain turn, with origin plan and an
        // empty note.
        EXPECT_EQ(resolveDutyDay(data, day(c.date)),
                  (DutyDayResult{day(c.date), c.member, DutyDayOrigin::plan, QString()}));
    }
}

// A fill-in does not shift the rotation: C stands in for B on 3 March and still has the regular
// turn on 4 March.
TEST(DutyRotation, TheNextPresentMemberFillsInForAnAbsentOne)
{
    DutyRosterData data = roster();
    data.absences = {absence(B, "2026-03-03", "2026-03-04"), absence(A, "2026-03-10", "2026-03-01")};

    EXPECT_EQ(absentMemberIds(data, day("2026-03-03")), QSet<QString>{B});
    // The second value tells that the planned member stands in for an absent one.
    EXPECT_EQ(plannedMember(data, day("2026-03-03")), (PlannedDuty{C, true}));
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-03")),
              (DutyDayResult{day("2026-03-03"), C, DutyDayOrigin::absenceFill, QStringLiteral("王五 顶 李四")}));
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-04")),
              (DutyDayResult{day("2026-03-04"), C, DutyDayOrigin::plan, QString()}));
    // A reversed absence covers no day.
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-05")).memberId, A);
}

TEST(DutyRotation, FillInWrapsAroundTheRotationAndCountsAbsencesOfUnlistedMembers)
{
    DutyRosterData data = roster();
    data.absences = {absence(C, "2026-03-04", "2026-03-04"),
                     absence(QStringLiteral("gone"), "2026-03-04", "2026-03-04")};
    EXPECT_EQ(absentMemberIds(data, day("2026-03-04")), (QSet<QString>{C, QStringLiteral("gone")}));
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-04")),
              (DutyDayResult{day("2026-03-04"), A, DutyDayOrigin::absenceFill, QStringLiteral("张三 顶 王五")}));
}

TEST(DutyRotation, NobodyIsOnDutyWhenAllAreAbsentAndSwapsThenChangeNothing)
{
    DutyRosterData data = roster();
    // 5 March is the one day these three absences have in common.
    data.absences = {absence(A, "2026-03-05", "2026-03-05"), absence(B, "2026-03-01", "2026-03-31"),
                     absence(C, "2026-03-05", "2026-03-06")};
    // The cover names A, who is due by the rotation, yet it has no effect: records act on the
    // planned member, and here there is none.
    data.swaps = {change("2026-03-05", DutySwapKind::cover, A, L, 1)};
    EXPECT_EQ(plannedMember(data, day("2026-03-05")), (PlannedDuty{std::nullopt, false}));
    // A day without anybody still has origin plan and an empty note, so it can be recognised by
    // its missing member alone.
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-05")),
              (DutyDayResult{day("2026-03-05"), std::nullopt, DutyDayOrigin::plan, QString()}));
}

// A record takes effect only if it concerns the person on duty at that point; the origin then
// becomes the kind of that record and its note is appended. In the first case the swap replaces A
// with B and the cover replaces B with C, so the origin is cover and both notes remain. A record
// that does not apply leaves no note.
TEST(DutyRotation, SwapsAndCoversApplyInSequenceOrderWithTheirNotes)
{
    struct Case
    {
        const char *what;
        QList<DutySwapRecord> swaps;
        QString member;
        DutyDayOrigin origin;
        // The incoming person is named first, whatever the order in the record: swapping A and B
        // while A is on duty reads 李四 ⇄ 张三. An id without a member entry, such as x9, is shown as
        // it is.
        const char *note;
    };
    const char *d = "2026-03-05";  // A is due
    const Case cases[] = {
        {"swap then cover",
         {change(d, DutySwapKind::swap, A, B, 1), change(d, DutySwapKind::cover, B, C, 2)},
         C,
         DutyDayOrigin::cover,
         "李四 ⇄ 张三；王五 顶 李四"},
        {"cover first names nobody on duty, then the swap",
         {change(d, DutySwapKind::cover, B, C, 1), change(d, DutySwapKind::swap, A, B, 2)},
         B,
         DutyDayOrigin::swap,
         "李四 ⇄ 张三"},
        {"records apply by seq, not by list order",
         {change(d, DutySwapKind::cover, B, C, 2), change(d, DutySwapKind::swap, A, B, 1)},
         C,
         DutyDayOrigin::cover,
         "李四 ⇄ 张三；王五 顶 李四"},
        {"swap naming the member on duty second",
         {change(d, DutySwapKind::swap, C, A, 1)},
         C,
         DutyDayOrigin::swap,
         "王五 ⇄ 张三"},
        {"swap of two others", {change(d, DutySwapKind::swap, B, C, 1)}, A, DutyDayOrigin::plan, ""},
        {"cover by the member on duty", {change(d, DutySwapKind::cover, B, A, 1)}, A, DutyDayOrigin::plan, ""},
        {"cover of oneself", {change(d, DutySwapKind::cover, A, A, 1)}, A, DutyDayOrigin::plan, ""},
        {"records of other days", {change("2026-03-06", DutySwapKind::swap, A, B, 1)}, A, DutyDayOrigin::plan, ""},
        {"a leader and an unlisted id stay as they are",
         {change(d, DutySwapKind::cover, A, L, 1), change(d, DutySwapKind::swap, QStringLiteral("x9"), L, 2)},
         QStringLiteral("x9"),
         DutyDayOrigin::swap,
         "刘主任 顶 张三；x9 ⇄ 刘主任"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DutyRosterData data = roster();
        data.swaps = c.swaps;
        EXPECT_EQ(resolveDutyDay(data, day(d)), (DutyDayResult{day(d), c.member, c.origin, QString::fromUtf8(c.note)}));
    }
}

// The swap sees C on duty, who stands in for the absent B, and hands the day to A. The origin
// tells only the last step, while the note keeps both in the order they happened.
TEST(DutyRotation, AFillInCanBeSwappedAwayAndKeepsBothNotes)
{
    DutyRosterData data = roster();
    data.absences = {absence(B, "2026-03-03", "2026-03-03")};
    data.swaps = {change("2026-03-03", DutySwapKind::swap, C, A, 1)};
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-03")),
              (DutyDayResult{day("2026-03-03"), A, DutyDayOrigin::swap, QStringLiteral("王五 顶 李四；张三 ⇄ 王五")}));
}

// With a leader as the only member the rotation has length zero, and the queries must answer with
// nobody instead of computing a turn. The cover to L does not help, as there is no one on duty to
// replace.
TEST(DutyRotation, AnEmptyRotationPutsNobodyOnDuty)
{
    DutyRosterData data = DutyRosterData::empty();
    data.config.members = {{L, QStringLiteral("刘主任"), true}};
    data.config.selfId = L;
    data.swaps = {change("2026-03-05", DutySwapKind::cover, A, L, 1)};
    EXPECT_FALSE(theoreticalMember(data.config, day("2026-03-05")));
    EXPECT_EQ(resolveDutyDay(data, day("2026-03-05")).memberId, std::nullopt);
    EXPECT_FALSE(nextSelfDuty(data, day("2026-03-05")));
    for (const DutyDayResult &result : previewDays(data, day("2026-03-05")))
        EXPECT_FALSE(result.memberId);
}

TEST(DutyRotation, PreviewResolvesFourteenDaysFromTheFirst)
{
    const QList<DutyDayResult> preview = previewDays(roster(), day("2026-02-28"));
    // Asserted rather than expected, because the accesses below need these entries to exist.
    ASSERT_EQ(preview.size(), 14);
    EXPECT_EQ(preview.front().day, day("2026-02-28"));
    // The first day is one of the fourteen, so the last lies thirteen days after it.
    EXPECT_EQ(preview.back().day, day("2026-03-13"));
    const QString expected[] = {B, C, A, B, C, A};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(preview[i].memberId, expected[i]) << i;
    EXPECT_TRUE(preview[1].isSelf(C));
    // An unset user id must not match, even on a day that has a member.
    EXPECT_FALSE(preview[1].isSelf(QString()));
}

TEST(DutyRotation, NextSelfDutyFindsTheUsersNextDay)
{
    DutyRosterData data = roster();
    data.config.selfId = C;
    // The search includes the starting day, so a duty on that day is zero days ahead.
    std::optional<NextSelfDuty> next = nextSelfDuty(data, day("2026-03-04"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->day, day("2026-03-04"));
    EXPECT_EQ(next->daysAhead, 0);
    EXPECT_EQ(next->result.memberId, C);

    // The turns of C on 4, 7 and 10 March all fall into this absence, whose last day counts. The
    // next one is 13 March, nine days after the start of the search.
    data.absences = {absence(C, "2026-03-01", "2026-03-10")};
    next = nextSelfDuty(data, day("2026-03-04"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->day, day("2026-03-13"));
    EXPECT_EQ(next->daysAhead, 9);

    // A leader is on duty only through a cover.
    data.config.selfId = L;
    EXPECT_FALSE(nextSelfDuty(data, day("2026-03-04")));
    // A cover applies only if it names the person on duty, so the member due on 1 May is looked
    // up. The absence of C ends in March and does not interfere.
    data.swaps = {change("2026-05-01", DutySwapKind::cover, *theoreticalMember(data.config, day("2026-05-01")), L, 1)};
    next = nextSelfDuty(data, day("2026-03-04"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->day, day("2026-05-01"));
    EXPECT_EQ(next->result.origin, DutyDayOrigin::cover);

    // Without a user id there is nobody to search for, although the roster has duties.
    data.config.selfId.clear();
    EXPECT_FALSE(nextSelfDuty(data, day("2026-03-04")));
}

TEST(DutyRotation, NextSelfDutyLooksAYearAndTheRotationLengthAhead)
{
    DutyRosterData data = roster();
    data.config.selfId = L;
    const QDate from = day("2026-03-04");
    // The last offset searched is the rotation length plus 366, here 369. A duty 369 days ahead is
    // found and one 370 days ahead is not, which fixes the limit from both sides.
    const int lastExamined = 3 + 366;  // three rotation members
    for (int offset : {lastExamined, lastExamined + 1}) {
        SCOPED_TRACE(offset);
        const QDate target = from.addDays(offset);
        // Date and both ids are set anew below for the offset under test; the kind and the seq of
        // this record stay.
        data.swaps = {change("2026-01-01", DutySwapKind::cover, A, B, 1)};
        data.swaps[0].date = target;
        data.swaps[0].aId = *theoreticalMember(data.config, target);
        data.swaps[0].bId = L;
        const std::optional<NextSelfDuty> next = nextSelfDuty(data, from);
        EXPECT_EQ(next.has_value(), offset == lastExamined);
    }
}

TEST(DutyRotation, MonthLedgerHasOneRowPerDayWithPlanResultAndCheckins)
{
    DutyRosterData data = roster();
    data.absences = {absence(B, "2026-03-03", "2026-03-03")};
    data.swaps = {change("2026-03-02", DutySwapKind::cover, A, B, 1)};
    data.checkins = {
        {day("2026-03-02"), L, 10}, {day("2026-03-02"), B, 20}, {day("2026-03-03"), A, 30}, {day("2026-03-03"), L, 40}};

    // The 17th selects the whole of March. Rows start at the 1st, so rows[1] is 2 March.
    const QList<DutyLedgerRow> rows = monthLedger(data, day("2026-03-17"));
    ASSERT_EQ(rows.size(), 31);
    EXPECT_EQ(rows.front().day, day("2026-03-01"));
    EXPECT_EQ(rows.back().day, day("2026-03-31"));

    // The planned id is taken before swaps: A was planned, the cover puts B on duty, and the
    // check-in of B makes B the actual member. The check-in of L is among the row's check-ins and
    // is also listed as a leader's.
    const DutyLedgerRow &swapped = rows[1];
    EXPECT_EQ(swapped.plannedId, A);
    EXPECT_EQ(swapped.result.memberId, B);
    EXPECT_EQ(swapped.checkins.size(), 2);
    EXPECT_EQ(swapped.actualId(), B);
    EXPECT_EQ(swapped.leaderCheckins(), QStringList{L});

    // The planned id already includes the fill-in, so it is C and not the absent B. A checked in,
    // but C is on duty, so there is no actual member.
    const DutyLedgerRow &filled = rows[2];
    EXPECT_EQ(filled.plannedId, C);
    EXPECT_EQ(filled.result.origin, DutyDayOrigin::absenceFill);
    EXPECT_EQ(filled.actualId(), std::nullopt);
    EXPECT_EQ(filled.leaderCheckins(), QStringList{L});

    EXPECT_TRUE(rows[3].checkins.isEmpty());
    EXPECT_EQ(rows[3].actualId(), std::nullopt);

    EXPECT_EQ(monthLedger(data, day("2026-02-01")).size(), 28);
    // 2028 is a leap year, hence 29 rows.
    EXPECT_EQ(monthLedger(data, day("2028-02-10")).size(), 29);
}

TEST(DutyCheckins, CountAndFindCheckinsOfAMemberByDay)
{
    const QList<DutyCheckin> checkins = {{day("2026-02-28"), A, 1},
                                         {day("2026-03-01"), A, 2},
                                         {day("2026-03-31"), A, 3},
                                         {day("2026-04-01"), A, 4},
                                         {day("2026-03-15"), B, 5}};
    // Both ends of the range count: 1 and 31 March are in, 28 February and 1 April are out, which
    // leaves 2 for A.
    EXPECT_EQ(memberCheckinCount(checkins, A, day("2026-03-01"), day("2026-03-31")), 2);
    EXPECT_EQ(memberCheckinCount(checkins, B, day("2026-03-01"), day("2026-03-31")), 1);
    // An empty member id counts nothing, even over a range that contains all the check-ins.
    EXPECT_EQ(memberCheckinCount(checkins, QString(), day("2026-01-01"), day("2026-12-31")), 0);
    EXPECT_EQ(memberCheckinCount(checkins, A, day("2026-03-31"), day("2026-03-01")), 0);

    // Day and member must both match: A has check-ins, but none on the 15th, and B has none on the
    // 16th.
    EXPECT_TRUE(isCheckinDone(checkins, day("2026-03-15"), B));
    EXPECT_FALSE(isCheckinDone(checkins, day("2026-03-15"), A));
    EXPECT_FALSE(isCheckinDone(checkins, day("2026-03-16"), B));
}

// The labels are compared word for word, so a new wording has to be entered here too.
TEST(DutyDayOrigin, CarriesItsLabels)
{
    EXPECT_EQ(labelOf(DutyDayOrigin::plan), QStringLiteral("应值"));
    EXPECT_EQ(labelOf(DutyDayOrigin::absenceFill), QStringLiteral("顶班"));
    EXPECT_EQ(labelOf(DutyDayOrigin::swap), QStringLiteral("换班"));
    EXPECT_EQ(labelOf(DutyDayOrigin::cover), QStringLiteral("顶替"));
}
