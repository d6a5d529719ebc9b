/*
 * Works out the next selection of task rows from the current one and a tap, returning new values
 * and leaving its inputs untouched.
 */
#include "core/tasks/task_selection.h"

namespace {

TaskSelectionState toggled(const TaskSelectionState &state, qint64 id)
{
    // The tapped row becomes the anchor even when this tap deselects it.
    TaskSelectionState next{state.ids, id};
    if (!next.ids.removeOne(id))
        next.ids.append(id);
    return next;
}

}  // namespace

QList<qint64> rangeIdsBetween(qint64 first, qint64 second, const QList<qint64> &visibleOrder)
{
    const qsizetype a = visibleOrder.indexOf(first);
    const qsizetype b = visibleOrder.indexOf(second);
    if (a < 0 || b < 0)
        return {};
    const qsizetype low = std::min(a, b);
    // With order {5, 8, 9, 4}, first 4 and second 8, the positions are 3 and 1, so three ids from
    // position 1 are taken: {8, 9, 4}.
    return visibleOrder.mid(low, std::max(a, b) - low + 1);
}

TaskRowTapResult taskRowTapForSelection(const TaskSelectionState &state, qint64 tapped, bool ctrl, bool shift,
                                        const QList<qint64> &visibleOrder)
{
    if (ctrl)
        return {toggled(state, tapped), true};
    if (!shift) {
        if (state.active())
            return {toggled(state, tapped), true};
        return {state, false};
    }
    const qint64 start = state.anchor.value_or(tapped);
    const QList<qint64> range = rangeIdsBetween(start, tapped, visibleOrder);
    // The range replaces the former selection, and keeping the anchor lets the next Shift-click
    // span from the same row.
    if (!range.isEmpty())
        return {{range, start}, true};
    TaskSelectionState next{state.ids, tapped};
    if (!next.ids.contains(tapped))
        next.ids.append(tapped);
    return {next, true};
}
