pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tasks as a vertical timeline: the groups overdue, today, later and done, each opened by
// its coloured head, with a thin axis down the left edge through every row's status node and
// the done group folded away until opened. A ListView over the TimelineGroupModel's lines:
// only the lines in sight have items, and those are reused as it scrolls. A screen gives it
// a height to scroll in (and its own header above the lines, if any); without one it is as
// tall as all its lines. Row signals carry the row's taskLineRow item.
ListView {
    id: root

    property TimelineGroupModel groups: null
    property string footerHint
    property bool selectMode: false
    // Task ids of the selected rows, or null.
    property var selectedIds: null
    // The owner handles long presses; without, a long hold counts as a tap.
    property bool handlesLongPress: false

    // Positions are in window coordinates.
    signal tap(var item)
    signal longPressStart(var item, point position)
    signal longPressMove(var item, point position)
    signal longPressEnd(var item)
    signal longPressCancel(var item)
    signal secondaryTap(var item, point position)

    function isSelected(id: real): bool {
        return !!root.selectedIds && root.selectedIds.indexOf(id) >= 0;
    }

    implicitWidth: 360
    implicitHeight: contentHeight + topMargin + bottomMargin
    model: groups
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds

    delegate: TimelineRow {
        width: root.width - root.leftMargin - root.rightMargin
        lineCount: root.count
        selectMode: root.selectMode
        // Read only in selection mode, so that a reused line outside it does not look up its row.
        selected: root.selectMode && root.isSelected(row.id)
        handlesLongPress: root.handlesLongPress
        onToggle: root.groups.toggleExpanded(group)
        onTap: root.tap(row)
        onLongPressStart: position => root.longPressStart(row, position)
        onLongPressMove: position => root.longPressMove(row, position)
        onLongPressEnd: root.longPressEnd(row)
        onLongPressCancel: root.longPressCancel(row)
        onSecondaryTap: position => root.secondaryTap(row, position)
    }

    // The usage hint under the lines, while there are any.
    footer: Qt.createComponent("TaskListFooter.qml")
    onFooterItemChanged: {
        const end = footerItem as TaskListFooter;
        if (!end)
            return;
        end.width = Qt.binding(() => root.width - root.leftMargin - root.rightMargin);
        end.hint = Qt.binding(() => root.footerHint);
        end.hintName = "tl-footer";
        end.empty = Qt.binding(() => root.count === 0);
    }
}
