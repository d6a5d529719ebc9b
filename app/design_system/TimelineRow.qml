import QtQuick
import Ledra

// One line of the timeline view, made by its ListView for a TimelineGroupModel line: a group's
// head or one task card, with its piece of the axis down the left edge and, in today's group,
// its piece of the glowing line beside that group. The head is made only for a head line; the
// card only hides there, since nearly every line is a card and delegates are reused.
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

    Component {
        id: todayLine
        TimelineTodayLine {}
    }

    // Made only in today's group.
    Loader {
        active: root.bucket === "today" && root.linesInGroup > 0
        width: root.width
        height: root.height
        sourceComponent: todayLine
        onLoaded: {
            const piece = item as TimelineTodayLine;
            piece.lineInGroup = Qt.binding(() => root.lineInGroup);
            piece.linesInGroup = Qt.binding(() => root.linesInGroup);
        }
    }

    Component {
        id: groupHead
        TimelineGroupHead {}
    }

    // Made only for a head line.
    Loader {
        id: head
        active: root.isHead
        width: root.width
        sourceComponent: groupHead
        onLoaded: {
            const line = item as TimelineGroupHead;
            line.animated = false;
            line.bucket = Qt.binding(() => root.bucket);
            line.title = Qt.binding(() => root.title);
            line.count = Qt.binding(() => root.itemCount);
            line.isFirst = Qt.binding(() => root.isFirst);
            line.expanded = Qt.binding(() => root.expanded);
            line.collapsible = Qt.binding(() => root.collapsible);
            line.toggle.connect(root.toggle);
            line.animated = true;
        }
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
