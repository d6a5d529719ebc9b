import QtQuick
import Ledra

// The frame every detail section card shares: its surface (raised in the desktop pane), its
// title row with the drag indicator, the title and a small muted meta text, optional
// controls (`trailing`) and an optional text action at the right end, and its body in a
// collapse box. Inside a section list the
// title row is the card's drag handle: pressing and moving starts the drag at once, and a
// mouse hovering over it (not over a control laid on the row) shows the tip "拖拽排序". Elsewhere (no dragSlot) it drags nothing.
Item {
    id: root

    property bool elevated: false
    property string title
    property string meta
    // The meta text's key, where a card names it.
    property string metaKey
    property string actionText
    property string actionKey
    property TaskDetailSectionSlot dragSlot: null
    property bool collapsed: false
    // The drag indicator before the title; the custom fields card, which stays in its place,
    // goes without.
    property bool grip: true
    // The object name of the body.
    property string bodyKey
    default property alias body: bodyHolder.data
    // Controls at the right end of the title row, before the text action; they take their
    // own taps, the rest of the row stays the drag handle.
    property alias trailing: trailingRow.data

    signal actionTapped()

    implicitHeight: surface.implicitHeight + (root.elevated ? 12 : 7)

    GlassContainer {
        id: surface
        width: parent.width
        level: root.elevated ? GlassLevel.G1 : GlassLevel.G2
        blur: root.elevated ? false : undefined
        radius: root.elevated ? 22 : 15
        leftPadding: root.elevated ? 16 : 13
        rightPadding: root.elevated ? 16 : 13
        topPadding: root.elevated ? 13 : 8
        bottomPadding: root.elevated ? 14 : 9

        Column {
            width: parent.width
            spacing: root.collapsed ? 0 : 8

            Item {
                id: titleRow
                objectName: "section-title-row"
                width: parent.width
                height: 24

                AppIcon {
                    id: grip
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.grip
                    width: root.grip ? 15 : 0
                    name: "drag_indicator"
                    size: 15
                    color: Theme.palette.inkSecondary
                }
                Text {
                    anchors.left: grip.right
                    anchors.leftMargin: root.grip ? 6 : 0
                    anchors.right: trailingRow.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.title
                    color: Theme.palette.ink
                    font: Theme.textFont(12, 800)
                    elide: Text.ElideRight

                    Text {
                        objectName: root.metaKey
                        x: parent.implicitWidth + 6
                        anchors.baseline: parent.baseline
                        width: Math.max(0, parent.width - x)
                        textFormat: Text.PlainText
                        text: root.meta
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(9, 600)
                        elide: Text.ElideRight
                    }
                }

                MouseArea {
                    id: dragArea
                    property real pressY: 0
                    property bool dragging: false
                    anchors.fill: parent
                    enabled: root.dragSlot !== null
                    hoverEnabled: true
                    cursorShape: root.dragSlot ? Qt.OpenHandCursor : Qt.ArrowCursor
                    preventStealing: dragging
                    onPressed: mouse => {
                        pressY = mouse.y;
                        dragging = false;
                    }
                    onPositionChanged: mouse => {
                        if (!pressed) {
                            followPointer(mouse.x, mouse.y);
                            return;
                        }
                        if (!root.dragSlot)
                            return;
                        const sceneY = mapToItem(null, mouse.x, mouse.y).y;
                        if (!dragging && Math.abs(mouse.y - pressY) > 3) {
                            dragging = true;
                            tip.visible = false;
                            root.dragSlot.dragBegan(sceneY);
                        } else if (dragging) {
                            root.dragSlot.dragMoved(sceneY);
                        }
                    }
                    onReleased: {
                        if (dragging && root.dragSlot)
                            root.dragSlot.dragEnded();
                        dragging = false;
                    }
                    onCanceled: {
                        if (dragging && root.dragSlot)
                            root.dragSlot.dragCancelled();
                        dragging = false;
                    }
                    // Whether the point of the area lies on the handle itself: the topmost
                    // item there, down from the card, is this area and not a control laid over
                    // the row (the trailing controls, the text action, a card's own chips),
                    // which takes its own clicks and no hover.
                    function onHandle(x: real, y: real): bool {
                        let at = root as Item;
                        let point = mapToItem(root, x, y);
                        while (at) {
                            if (at === dragArea)
                                return true;
                            const child = at.childAt(point.x, point.y);
                            if (child)
                                point = at.mapToItem(child, point.x, point.y);
                            at = child;
                        }
                        return false;
                    }
                    // The tip shows while the pointer rests on the handle, where it came onto it.
                    function followPointer(x: real, y: real) {
                        const window = root.Window.window;
                        if (!window || dragging || !root.dragSlot || !onHandle(x, y)) {
                            tip.visible = false;
                            return;
                        }
                        if (tip.visible)
                            return;
                        const at = mapToItem(null, x, y);
                        const place = root.dragSlot.sections.tipPosition(at.x, at.y, window.width, window.height);
                        tip.x = place.x;
                        tip.y = place.y;
                        tip.visible = true;
                    }
                    onEntered: followPointer(mouseX, mouseY)
                    onExited: tip.visible = false
                }

                Row {
                    id: trailingRow
                    objectName: "section-title-trailing"
                    anchors.right: action.visible ? action.left : parent.right
                    anchors.rightMargin: action.visible && width > 0 ? 8 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                }

                Text {
                    id: action
                    objectName: root.actionKey
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.actionText.length > 0
                    textFormat: Text.PlainText
                    text: root.actionText
                    color: Theme.palette.primary
                    font: Theme.textFont(12, 700)

                    TapArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        onClicked: root.actionTapped()
                    }
                }
            }

            TaskDetailCollapseBox {
                objectName: root.bodyKey
                width: parent.width
                collapsed: root.collapsed

                Column {
                    id: bodyHolder
                    width: parent.width
                }
            }
        }
    }

    // The hover tip, over the whole window where it stays where it was placed.
    Rectangle {
        id: tip
        objectName: "section-drag-tip"
        parent: root.Window.window ? root.Window.window.contentItem : root
        visible: false
        z: 5000
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 10
        radius: 7
        color: Theme.withOpacity("black", 0.82)

        Text {
            id: tipText
            anchors.centerIn: parent
            text: "拖拽排序"
            color: "white"
            font: Theme.textFont(11.5, 600)
        }
    }
}
