/*
 * Feeds clicks on task rows, with and without Ctrl and Shift, to taskRowTapForSelection and
 * compares the selection, anchor and handled flag that come back. A parameterised table supplies
 * the states before and after; the clicks are judged against one fixed list of visible ids, so a
 * case reads on its own. Two plain tests add the state with every row selected and the range
 * helper rangeIdsBetween, which goes by list position, not by the size of the ids.
 */
#include "core/tasks/task_selection.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Ids such as 77 and 99 are absent here, which is how the cases stand for unlisted rows and
// anchors.
const QList<qint64> kVisible{10, 20, 30, 40, 50};

struct TapCase
{
    const char *name;
    TaskSelectionState before;
    qint64 tapped;
    bool ctrl;
    bool shift;
    TaskSelectionState after;
    bool handled;
};

// GoogleTest finds this overload by the argument's namespace, so a failing case shows its name
// rather than a dump of bytes.
void PrintTo(const TapCase &c, std::ostream *os)
{
    *os << c.name;
}

class TaskRowTap : public testing::TestWithParam<TapCase>
{};

TEST_P(TaskRowTap, followsTheSelectionRule)
{
    const TapCase &c = GetParam();
    const TaskRowTapResult result = taskRowTapForSelection(c.before, c.tapped, c.ctrl, c.shift, kVisible);
    EXPECT_EQ(result.state.ids, c.after.ids);
    EXPECT_EQ(result.state.anchor, c.after.anchor);
    EXPECT_EQ(result.handled, c.handled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskRowTap,
    testing::Values(
        TapCase{
            "plainClickWithNothingSelectedIsNotHandledAndKeepsTheAnchor", {{}, 30}, 20, false, false, {{}, 30}, false},
        TapCase{"ctrlClickAddsTheRowAtTheEndAndMakesItTheAnchor", {{40}, 40}, 20, true, false, {{40, 20}, 20}, true},
        TapCase{"ctrlClickOnASelectedRowRemovesIt", {{40, 20}, 20}, 40, true, false, {{20}, 40}, true},
        TapCase{"ctrlClickOnTheOnlySelectedRowEmptiesButKeepsItAsAnchor", {{20}, 20}, 20, true, false, {{}, 20}, true},
        TapCase{"ctrlShiftClickActsAsCtrlClick", {{10}, 10}, 40, true, true, {{10, 40}, 40}, true},
        TapCase{"plainClickWhileSelectingToggles", {{10, 30}, 30}, 30, false, false, {{10}, 30}, true},
        TapCase{"plainClickWhileSelectingAddsAnUnselectedRow", {{10}, 10}, 50, false, false, {{10, 50}, 50}, true},
        TapCase{"shiftClickWithoutAnchorSelectsOnlyTheRow", {{}, std::nullopt}, 30, false, true, {{30}, 30}, true},
        TapCase{"shiftClickSelectsTheRangeDownwardsAndDropsRowsOutsideIt",
                {{50, 20}, 20},
                40,
                false,
                true,
                {{20, 30, 40}, 20},
                true},
        TapCase{
            "shiftClickSelectsTheRangeUpwardsInListOrder", {{40}, 40}, 10, false, true, {{10, 20, 30, 40}, 40}, true},
        TapCase{"shiftClickOnTheAnchorSelectsItAlone", {{20, 30}, 30}, 30, false, true, {{30}, 30}, true},
        TapCase{"shiftClickFromAnUnlistedAnchorAddsTheRowWithoutToggling",
                {{99, 20}, 99},
                20,
                false,
                true,
                {{99, 20}, 20},
                true},
        TapCase{"shiftClickOnAnUnlistedRowAddsIt", {{20}, 20}, 77, false, true, {{20, 77}, 77}, true},
        TapCase{"shiftClickRangesFromAnAnchorLeftByAnEmptiedSelection",
                {{}, 20},
                40,
                false,
                true,
                {{20, 30, 40}, 20},
                true}),
    [](const testing::TestParamInfo<TapCase> &info) { return std::string(info.param.name); });

TEST(TaskSelection, afterSelectAllThereIsNoAnchorSoAShiftClickKeepsOnlyTheClickedRow)
{
    // With no anchor there is no start for a range, so the shift click on 30 drops the other four
    // ids and makes 30 the anchor.
    const TaskSelectionState all{kVisible, std::nullopt};
    const TaskRowTapResult result = taskRowTapForSelection(all, 30, false, true, kVisible);
    EXPECT_EQ(result.state, (TaskSelectionState{{30}, 30}));
}

TEST(TaskSelection, aRangeNeedsBothIdsListedAndTakesTheFirstOccurrence)
{
    EXPECT_EQ(rangeIdsBetween(40, 20, kVisible), (QList<qint64>{20, 30, 40}));
    EXPECT_EQ(rangeIdsBetween(30, 30, kVisible), (QList<qint64>{30}));
    EXPECT_TRUE(rangeIdsBetween(30, 99, kVisible).isEmpty());
    // The first 1 is at index 0, so the range covers all four entries; starting from the second 1
    // would give just 1 and 3.
    EXPECT_EQ(rangeIdsBetween(1, 3, QList<qint64>{1, 2, 1, 3}), (QList<qint64>{1, 2, 1, 3}));
}

}  // namespace
