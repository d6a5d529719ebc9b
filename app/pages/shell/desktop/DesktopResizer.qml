import QtQuick
import Ledra

// A column divider: a 6-pixel strip taking the full height, with the resize cursor and an
// accent bar that shows while hovered or dragged. A horizontal drag reports its start, each
// movement since the previous one and its end; a double-click reports itself.
Item {
    id: root

    property bool dragging: false

    signal dragStarted()
    signal draggedBy(real dx)
    signal dragEnded()
    signal doubleClicked()

    implicitWidth: 6

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 3
        height: parent.height
        radius: 2
        color: Theme.palette.primary
        opacity: area.containsMouse || root.dragging ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    MouseArea {
        id: area

        property real lastX: 0
        property bool moved: false

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        onPressed: mouse => {
            lastX = mapToItem(null, mouse.x, 0).x;
            moved = false;
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return;
            const x = mapToItem(null, mouse.x, 0).x;
            if (!moved) {
                moved = true;
                root.dragStarted();
            }
            root.draggedBy(x - lastX);
            lastX = x;
        }
        onReleased: {
            if (moved)
                root.dragEnded();
            moved = false;
        }
        onCanceled: {
            if (moved)
                root.dragEnded();
            moved = false;
        }
        onDoubleClicked: root.doubleClicked()
    }
}
