import QtQuick
import Ledra

// One line of the timeline view, made by its ListView for a TimelineGroupModel line: a group's
// head or one task card, with its piece of the axis down the left edge and, in today's group,
// its piece of the glowing line beside that group. Every line has a head, a card and a piece
// of today's line and shows only its own, since delegates are reused for any kind of line.
Item {
    id: root

    // The model's roles.
    required property int index
    required property bool isHead
    required property string bucket
    required property int group
    required property string title
    required property int itemCount
    required property bool expanded
    required property bool collapsible
    required property bool isFirst
    required property taskLineRow row
    required property bool lastInGroup
    required property int lineInGroup
    required property int linesInGroup

    // How many lines the view has, for this line's share of the axis.
    property int lineCount: 1
    property bool selectMode: false
    property bool selected: false
    property bool handlesLongPress: false
    readonly property timelineLook look: Theme.timeline

    signal toggle()
    signal tap()
    signal longPressStart(point position)
    signal longPressMove(point position)
    signal longPressEnd(point position)
    signal longPressCancel()
    signal secondaryTap(point position)

    // A line the view keeps for reuse is hidden until it shows a line again.
    ListView.onPooled: root.visible = false
    ListView.onReused: root.visible = true

    // Every line carries the name of its group.
    objectName: "tl-group-" + bucket
    implicitWidth: 360
    implicitHeight: isHead ? head.implicitHeight : card.implicitHeight

    // The axis runs from 4 below the first line's top to 2 above the last line's bottom.
    Rectangle {
        objectName: "tl-axis"
        x: 5
        y: root.index === 0 ? 4 : 0
        width: 1
        height: root.height - y - (root.index === root.lineCount - 1 ? 2 : 0)
        gradient: Gradient {
            GradientStop { position: 0; color: root.look.axisColorAt(root.index / root.lineCount) }
            GradientStop { position: 1; color: root.look.axisColorAt((root.index + 1) / root.lineCount) }
        }
    }

    // Both pieces are made with the line and only shown where they belong, so that a reused
    // line that turns from a card into a head, or moves into or out of today's group, makes
    // and drops nothing. Outside today's group the line's place there is 0 of 0 and stays so,
    // and the hidden piece is 0 high: its glow is not looked up again as line heights change.
    TimelineTodayLine {
        visible: root.bucket === "today" && root.linesInGroup > 0
        width: root.width
        height: visible ? root.height : 0
        lineInGroup: root.lineInGroup
        linesInGroup: Math.max(1, root.linesInGroup)
    }

    TimelineGroupHead {
        id: head
        visible: root.isHead
        width: root.width
        bucket: root.bucket
        title: root.title
        count: root.itemCount
        isFirst: root.isFirst
        expanded: root.expanded
        collapsible: root.collapsible
        onToggle: root.toggle()
    }

    TaskCard {
        id: card
        visible: !root.isHead
        width: root.width
        item: root.row
        showDivider: !root.lastInGroup
        selectMode: root.selectMode
        selected: root.selected
        handlesLongPress: root.handlesLongPress
        onTap: root.tap()
        onLongPressStart: position => root.longPressStart(position)
        onLongPressMove: position => root.longPressMove(position)
        onLongPressEnd: position => root.longPressEnd(position)
        onLongPressCancel: root.longPressCancel()
        onSecondaryTap: position => root.secondaryTap(position)
    }
}
