#pragma once

#include <QList>

#include <optional>

// Desktop-style multi-selection of task rows with a mouse or a trackpad: a Ctrl-click
// toggles one row, a Shift-click selects the run of rows from the anchor to the clicked
// row, and while anything is selected a plain click toggles rows too. Pure.

// The selected task ids in the order they were selected (each id once), and the row a
// Shift range starts from.
struct TaskSelectionState
{
    QList<qint64> ids;
    std::optional<qint64> anchor;

    bool active() const { return !ids.isEmpty(); }
    bool operator==(const TaskSelectionState &) const = default;
};

// What one row tap did: the new selection, and whether the selection took the tap (false:
// the caller treats it as an ordinary tap and opens the task).
struct TaskRowTapResult
{
    TaskSelectionState state;
    bool handled = false;

    bool operator==(const TaskRowTapResult &) const = default;
};

// The ids from the first's to the second's position in the visible order, both included,
// in list order whichever comes first; empty when either id is not listed.
QList<qint64> rangeIdsBetween(qint64 first, qint64 second, const QList<qint64> &visibleOrder);

// The selection rule for one row tap. Ctrl (with or without Shift) toggles the row and
// makes it the anchor; Shift alone selects the range from the anchor (or the row itself)
// to the row, or adds the row when the range cannot be taken from the visible order; a
// plain tap toggles while the selection is active and is not handled otherwise.
TaskRowTapResult taskRowTapForSelection(const TaskSelectionState &state, qint64 tapped, bool ctrl, bool shift,
                                        const QList<qint64> &visibleOrder);
