pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tasks as a vertical timeline: the groups overdue, today, later and done, each opened by
// its coloured head, with a thin axis down the left edge through every row's status node and
// the done group folded away until opened. It does not scroll; the screen places it in its
// own scrolling column. Row signals carry the row's taskLineRow item.
Item {
    id: root

    property TimelineGroupModel groups: null
    property string footerHint
    property bool selectMode: false
    // Task ids of the selected rows, or null.
    property var selectedIds: null
    // The owner handles long presses; without, a long hold counts as a tap.
    property bool handlesLongPress: false
    readonly property timelineLook look: Theme.timeline

    // Positions are in window coordinates.
    signal tap(var item)
    signal longPressStart(var item, point position)
    signal longPressMove(var item, point position)
    signal longPressEnd(var item)
    signal longPressCancel(var item)
    signal secondaryTap(var item, point position)

    implicitWidth: 360
    implicitHeight: column.height + (footer.visible ? 10 + footer.implicitHeight : 0) + 8

    GradientPaint {
        objectName: "tl-axis"
        x: 5
        y: 4
        width: 1
        height: Math.max(0, column.height - 6)
        colors: root.look.axisColors
        stops: root.look.axisStops
        begin: Qt.point(0, -1)
        end: Qt.point(0, 1)
    }

    Column {
        id: column
        width: parent.width

        Repeater {
            model: root.groups

            TimelineGroup {
                required property int index
                required property var model

                objectName: "tl-group-" + bucket
                bucket: model.bucket
                title: model.title
                itemCount: model.itemCount
                rows: model.rows
                expanded: model.expanded
                collapsible: model.collapsible
                width: column.width
                isFirst: index === 0
                selectMode: root.selectMode
                selectedIds: root.selectedIds
                handlesLongPress: root.handlesLongPress
                onToggle: root.groups.toggleExpanded(index)
                onTap: item => root.tap(item)
                onLongPressStart: (item, position) => root.longPressStart(item, position)
                onLongPressMove: (item, position) => root.longPressMove(item, position)
                onLongPressEnd: item => root.longPressEnd(item)
                onLongPressCancel: item => root.longPressCancel(item)
                onSecondaryTap: (item, position) => root.secondaryTap(item, position)
            }
        }
    }

    Text {
        id: footer
        objectName: "tl-footer"
        y: column.height + 10
        width: parent.width
        visible: root.footerHint !== ""
        text: root.footerHint
        horizontalAlignment: Text.AlignHCenter
        color: Theme.taskRow.footer
        font: Theme.textFont(9.5, 400, 0.2)
    }
}
