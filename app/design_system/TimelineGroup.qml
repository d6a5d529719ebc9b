pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One group of the timeline: its head and, while expanded, one task card per row; today's
// group has a glowing line on the axis beside it. The row signals carry the row's item.
Item {
    id: root

    property string bucket: "later"
    property string title
    property int itemCount: 0
    property TaskLineListModel rows: null
    property bool expanded: true
    property bool collapsible: false
    property bool isFirst: false
    property bool selectMode: false
    // Task ids of the selected rows, or null.
    property var selectedIds: null
    property bool handlesLongPress: false
    readonly property timelineLook look: Theme.timeline

    signal toggle()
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
    implicitHeight: column.implicitHeight

    SoftShadow {
        anchors.fill: todayLine
        visible: todayLine.visible
        radius: 2
        shadow: root.look.todayLineGlow
    }

    GradientPaint {
        id: todayLine
        objectName: "tl-today-line"
        visible: root.bucket === "today"
        x: 4.5
        width: 2
        height: parent.height
        radius: 2
        colors: root.look.todayLineColors
        stops: root.look.todayLineStops
        begin: Qt.point(0, -1)
        end: Qt.point(0, 1)
    }

    Column {
        id: column
        width: parent.width

        TimelineGroupHead {
            width: parent.width
            bucket: root.bucket
            title: root.title
            count: root.itemCount
            isFirst: root.isFirst
            expanded: root.expanded
            collapsible: root.collapsible
            onToggle: root.toggle()
        }

        Repeater {
            id: cards
            model: root.expanded ? root.rows : null

            TaskCard {
                required property taskLineRow row
                required property int index

                width: column.width
                item: row
                showDivider: index < cards.count - 1
                selectMode: root.selectMode
                selected: root.isSelected(row.id)
                handlesLongPress: root.handlesLongPress
                onTap: root.tap(row)
                onLongPressStart: position => root.longPressStart(row, position)
                onLongPressMove: position => root.longPressMove(row, position)
                onLongPressEnd: root.longPressEnd(row)
                onLongPressCancel: root.longPressCancel(row)
                onSecondaryTap: position => root.secondaryTap(row, position)
            }
        }
    }
}
