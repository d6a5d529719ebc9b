/*
 * Pins down how two JSON arrays of records, one from this device and one from the server, are
 * brought together. mergeArrayValues joins them by id and update time, and
 * keepUnchangedServerRecords puts the server's version back for records not edited here. Both take
 * and return text, and the tests compare that text exactly, so key order, spacing and unknown
 * fields are part of what is promised. Both also treat the stored address, the open count and the
 * last open apart from the update time, since these change without an edit.
 */
#include "core/sync/array_merge.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// One row of the merge table: two input texts and the exact text expected from them.
struct MergeCase
{
    // Becomes part of the generated test's name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char *name;
    // Update times are ordered as text, which is why "A", "B" and "T" can stand in for real times.
    // By the same rule a time ending in .000001 sorts after the same one ending in .000, because
    // the shorter text is a prefix of the longer. When an id repeats on this side, a later element
    // replaces an earlier one only with a greater time, so time "B" survives "A" and a missing
    // time.
    const char *local;
    // A remote record with a missing or empty time replaces the local one, whereas a local record
    // without a time loses to a remote one that has it. With equal times the local record stays.
    const char *remote;
    // When one side is an empty array the other comes back character for character, odd spacing
    // included. The local text also comes back untouched when either side cannot be merged: a
    // local element without a usable id, a local element that is no object, a remote text that is
    // no array, or a local text that does not parse.
    const char *merged;
};

class ArrayMergeTest : public ::testing::TestWithParam<MergeCase>
{};

}  // namespace

TEST_P(ArrayMergeTest, mergesRecordsByIdAndUpdateTime)
{
    const MergeCase &c = GetParam();
    // Compared as text, not as parsed JSON, so a merge that reorders keys or escapes Chinese
    // characters fails.
    EXPECT_EQ(mergeArrayValues(QString::fromUtf8(c.local), QString::fromUtf8(c.remote)), QString::fromUtf8(c.merged));
}

// The result keeps the local records at their places, then adds remote records whose id is new,
// then the remote elements that have no id. For local 1 and remote x, 2, 7, null this gives 1, 2,
// x, 7, null. The ids 12 and "12" count as one record, and the winner's own spelling of the id is
// kept. Where both versions carry an address, the winner's stays; the open count is the larger, so
// 1 and 4 give 4 even if the local record wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayMergeTest,
    ::testing::Values(
        MergeCase{"laterRemoteWinsAndRemoteOnlyFollows", R"([{"id":1,"updatedAt":"2024-01-01T10:00:00.000","v":"l"}])",
                  R"([{"id":1,"updatedAt":"2024-01-02T10:00:00.000","v":"r"},{"id":2,"updatedAt":"x"}])",
                  R"([{"id":1,"updatedAt":"2024-01-02T10:00:00.000","v":"r"},{"id":2,"updatedAt":"x"}])"},
        MergeCase{"laterLocalStays", R"([{"id":1,"updatedAt":"2024-01-03T10:00:00.000","v":"l"}])",
                  R"([{"id":1,"updatedAt":"2024-01-02T10:00:00.000","v":"r"}])",
                  R"([{"id":1,"updatedAt":"2024-01-03T10:00:00.000","v":"l"}])"},
        MergeCase{"equalTimesKeepLocal", R"([{"id":1,"updatedAt":"T","v":"l"}])",
                  R"([{"id":1,"updatedAt":"T","v":"r"}])", R"([{"id":1,"updatedAt":"T","v":"l"}])"},
        MergeCase{"remoteWithoutTimeReplaces", R"([{"id":1,"updatedAt":"T","v":"l"}])", R"([{"id":1,"v":"r"}])",
                  R"([{"id":1,"v":"r"}])"},
        MergeCase{"remoteWithEmptyTimeReplaces", R"([{"id":1,"updatedAt":"T","v":"l"}])",
                  R"([{"id":1,"updatedAt":"","v":"r"}])", R"([{"id":1,"updatedAt":"","v":"r"}])"},
        MergeCase{"localWithoutTimeLosesToAnyRemote", R"([{"id":1,"v":"l"}])", R"([{"id":1,"updatedAt":"A","v":"r"}])",
                  R"([{"id":1,"updatedAt":"A","v":"r"}])"},
        MergeCase{"stringAndNumberIdsAreOneRecord", R"([{"id":12,"updatedAt":"A"}])",
                  R"([{"id":"12","updatedAt":"B"}])", R"([{"id":"12","updatedAt":"B"}])"},
        MergeCase{"microsecondsSortAfterTheSameMillisecond", R"([{"id":1,"updatedAt":"2024-01-01T10:00:00.000"}])",
                  R"([{"id":1,"updatedAt":"2024-01-01T10:00:00.000001"}])",
                  R"([{"id":1,"updatedAt":"2024-01-01T10:00:00.000001"}])"},
        MergeCase{"localDuplicateReplacesOnlyWhenLater",
                  R"([{"id":1,"updatedAt":"B","v":1},{"id":1,"updatedAt":"A","v":2},{"id":1,"v":3}])", R"([{"id":9}])",
                  R"([{"id":1,"updatedAt":"B","v":1},{"id":9}])"},
        MergeCase{"emptyLocalGivesRemoteVerbatim", "[]", R"([ {"id": 1} ,  5 ])", R"([ {"id": 1} ,  5 ])"},
        MergeCase{"emptyRemoteGivesLocalVerbatim", R"([ {"id": 1} ])", "[]", R"([ {"id": 1} ])"},
        MergeCase{"localElementWithoutIdGivesLocal", R"([{"id":1},{"x":2}])", R"([{"id":3}])", R"([{"id":1},{"x":2}])"},
        MergeCase{"localElementWithNullIdGivesLocal", R"([{"id":null}])", R"([{"id":3}])", R"([{"id":null}])"},
        MergeCase{"localNonObjectGivesLocal", R"([1])", R"([{"id":3}])", R"([1])"},
        MergeCase{"remoteElementsWithoutIdGoLast", R"([{"id":1}])", R"([{"x":1},{"id":2},7,{"id":null}])",
                  R"([{"id":1},{"id":2},{"x":1},7,{"id":null}])"},
        MergeCase{"textThatIsNoArrayGivesLocal", R"([{"id":1}])", R"({"id":2})", R"([{"id":1}])"},
        MergeCase{"unparsableLocalComesBack", R"([{"id":1)", R"([{"id":2}])", R"([{"id":1)"},
        // An upload or an open moves no time: whichever version wins keeps the non-empty
        // address, the larger open count and the later last open of both.
        MergeCase{
            "laterRemoteKeepsLocalAddressAndOpens",
            R"([{"id":1,"updatedAt":"A","name":"l","remoteUrl":"/api/files/a","opens":3,"lastOpenAt":"2024-01-03T08:00:00.000"}])",
            R"([{"id":1,"updatedAt":"B","name":"r","remoteUrl":"","opens":1,"lastOpenAt":"2024-01-01T08:00:00.000"}])",
            R"([{"id":1,"updatedAt":"B","name":"r","remoteUrl":"/api/files/a","opens":3,"lastOpenAt":"2024-01-03T08:00:00.000"}])"},
        MergeCase{
            "laterLocalKeepsRemoteAddressAndOpens",
            R"([{"id":1,"updatedAt":"B","name":"l","remoteUrl":"","opens":0,"lastOpenAt":""}])",
            R"([{"id":1,"updatedAt":"A","name":"r","remoteUrl":"/api/files/r","opens":2,"lastOpenAt":"2024-01-02T08:00:00.000"}])",
            R"([{"id":1,"updatedAt":"B","name":"l","remoteUrl":"/api/files/r","opens":2,"lastOpenAt":"2024-01-02T08:00:00.000"}])"},
        MergeCase{
            "equalTimesKeepLocalWithTheLargerOpensAndLaterOpen",
            R"([{"id":1,"updatedAt":"T","remoteUrl":"/api/files/l","opens":1,"lastOpenAt":"2024-01-05T08:00:00.000"}])",
            R"([{"id":1,"updatedAt":"T","remoteUrl":"/api/files/r","opens":4,"lastOpenAt":"2024-01-02T08:00:00.000"}])",
            R"([{"id":1,"updatedAt":"T","remoteUrl":"/api/files/l","opens":4,"lastOpenAt":"2024-01-05T08:00:00.000"}])"},
        MergeCase{"chineseStaysAsItIs", R"([{"id":1,"name":"会议","updatedAt":"A"}])", R"([{"id":2,"name":"材料"}])",
                  R"([{"id":1,"name":"会议","updatedAt":"A"},{"id":2,"name":"材料"}])"}),
    [](const ::testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });

TEST(KeepUnchangedServerRecords, aRecordNotEditedHereGoesBackAsTheServerHoldsIt)
{
    // The adjacent raw strings join into one array. Record 1 is a quarter of a second newer than
    // its local counterpart, which must not count as a difference. Its status and its extra field
    // are what show whose version came back.
    const QString server =
        QStringLiteral(R"([{"id":1,"status":"archived","x":1,"updatedAt":"2026-01-01T08:00:00.250"},)"
                       R"({"id":2,"status":"archived","updatedAt":"2026-01-01T08:00:00.000"},)"
                       R"({"id":"3","x":3,"updatedAt":"2026-01-01T08:00:00.000"},{"id":4,"x":4}])");
    // This array decides which records appear and in what order; the server's array just supplies
    // replacements. Record 2 is an hour later here, so its status "done" has to survive.
    const QString local = QStringLiteral(R"([{"id":1,"status":"progress","updatedAt":"2026-01-01T08:00:00.000"},)"
                                         R"({"id":2,"status":"done","updatedAt":"2026-01-01T09:00:00.000"},)"
                                         R"({"id":3,"updatedAt":"2026-01-01T08:00:00.000"},{"id":4},{"id":5}])");
    // 1: the same whole second; 3: the same record under a text id; 2 was edited here; 4 has
    // no time to tell; 5 is only here.
    EXPECT_EQ(keepUnchangedServerRecords(local, server),
              QStringLiteral(R"([{"id":1,"status":"archived","x":1,"updatedAt":"2026-01-01T08:00:00.250"},)"
                             R"({"id":2,"status":"done","updatedAt":"2026-01-01T09:00:00.000"},)"
                             R"({"id":"3","x":3,"updatedAt":"2026-01-01T08:00:00.000"},{"id":4},{"id":5}])"));
    // An object, a text that is no JSON and an empty text all hold no records to compare with, so
    // the local text must come back exactly as given.
    for (const char *bad : {"{}", "not json", ""})
        EXPECT_EQ(keepUnchangedServerRecords(local, QString::fromUtf8(bad)), local) << bad;
}

TEST(KeepUnchangedServerRecords, anUploadOrAnOpenMadeHereSinceStaysInTheServersRecord)
{
    // The edit times are equal, so the server's record is the base and its unknown field "future"
    // survives. The three fields that move without an edit are then settled one by one: the
    // address comes from here because the server's is empty, the opens are max(2, 1) = 2, and the
    // later last open is the local one. The keys stay in the server's order.
    const QString server = QStringLiteral(
        R"([{"id":1,"name":"r","future":1,"remoteUrl":"","opens":2,"lastOpenAt":"2026-01-02T08:00:00.000",)"
        R"("updatedAt":"2026-01-01T08:00:00.000"}])");
    const QString local = QStringLiteral(
        R"([{"id":1,"name":"r","remoteUrl":"/api/files/up","opens":1,"lastOpenAt":"2026-01-03T08:00:00.000",)"
        R"("updatedAt":"2026-01-01T08:00:00.000"}])");
    EXPECT_EQ(keepUnchangedServerRecords(local, server),
              QStringLiteral(R"([{"id":1,"name":"r","future":1,"remoteUrl":"/api/files/up","opens":2,)"
                             R"("lastOpenAt":"2026-01-03T08:00:00.000","updatedAt":"2026-01-01T08:00:00.000"}])"));
}

// A version of the same second that differs in a field an edit stamps goes up as the server
// holds it, and the caller is told: the device holds another version than the service then.
TEST(KeepUnchangedServerRecords, tellsWhenTheServersVersionOfTheSameSecondDiffersFromTheDevices)
{
    const QString server =
        QStringLiteral(R"([{"id":1,"name":"A 改的名","future":1,"opens":3,"updatedAt":"2026-01-01T08:00:00.200"},)"
                       R"({"id":2,"name":"r","opens":1,"updatedAt":"2026-01-01T08:00:00.000"}])");
    // Only the first row differs in an edited field within one second: .600 against .200, with
    // another name. A different open count does not set the flag, nor does a field the device
    // lacks. In the last row the local time is in the next second, so the local record stays and
    // nothing is taken from the server.
    const struct
    {
        const char *name;
        const char *local;
        bool tookOther;
    } cases[] = {
        {"another name in the same second", R"([{"id":1,"name":"B 改的名","updatedAt":"2026-01-01T08:00:00.600"}])",
         true},
        {"only an open made here", R"([{"id":2,"name":"r","opens":4,"updatedAt":"2026-01-01T08:00:00.000"}])", false},
        {"a field only the server knows", R"([{"id":1,"name":"A 改的名","updatedAt":"2026-01-01T08:00:00.200"}])",
         false},
        {"a later edit here", R"([{"id":1,"name":"B 改的名","updatedAt":"2026-01-01T08:00:01.000"}])", false},
    };
    for (const auto &c : cases) {
        // Set afresh for each row, so a true left by an earlier row cannot pass for this one's
        // answer.
        bool tookOther = false;
        keepUnchangedServerRecords(QString::fromUtf8(c.local), server, &tookOther);
        EXPECT_EQ(tookOther, c.tookOther) << c.name;
    }
}
