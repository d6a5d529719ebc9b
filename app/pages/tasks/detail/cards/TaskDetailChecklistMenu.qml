pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The menu of a checklist row, placed at a point of the window (below the ⋮ button or at the
// pointer), at least 132 wide. Escape or a press outside closes it, and the press goes on to
// what lies beneath; chosen(value) follows a tap on an entry.
Item {
    id: root

    property string rowId
    property var entries: []
    property real anchorX: 0
    property real anchorY: 0
    property Item opener: null

    signal chosen(string value)

    function close() {
        root.destroy();
    }

    objectName: "ck-menu-sheet"
    z: 4000

    // A window layer: it takes the focus, and Escape closes it.
    Component.onCompleted: WindowLayers.open(root, root.opener)

    DismissBarrier {
        onDismissed: root.close()
    }

    GlassContainer {
        id: panel
        level: GlassLevel.G1
        blur: false
        solid: true
        radius: 12
        topPadding: 5
        bottomPadding: 5
        width: Math.max(132, column.implicitWidth)
        x: Math.max(8, Math.min(root.anchorX - width + 22, root.width - width - 8))
        y: Math.min(root.anchorY + 4, root.height - column.implicitHeight - 18)

        Column {
            id: column
            width: parent.width

            Repeater {
                model: root.entries

                Rectangle {
                    id: entry
                    required property var modelData
                    objectName: "ck-menu-" + entry.modelData.value + "-" + root.rowId
                    width: column.width
                    implicitWidth: entryText.implicitWidth + 32
                    height: 34
                    color: hover.hovered ? Theme.palette.controlFill : "transparent"

                    Text {
                        id: entryText
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: entry.modelData.label
                        color: entry.modelData.danger ? Theme.palette.danger : Theme.palette.ink
                        font: Theme.textFont(13, 500)
                    }
                    HoverHandler { id: hover }
                    TapArea {
                        anchors.fill: parent
                        onClicked: {
                            const value = entry.modelData.value;
                            root.destroy();
                            root.chosen(value);
                        }
                    }
                }
            }
        }
    }
}
