pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The sort menu of the phone cabinet ("排序方式"): the three orders under the given anchor
// point, the current one ticked in the accent colour. Escape or a press outside closes it; the
// press goes on to what lies beneath.
Item {
    id: root

    // {name, label, current} of each entry.
    property var options: []
    property real menuX: 0
    property real menuY: 0
    property Item opener: null

    signal chosen(string name)

    function close() {
        root.destroy();
    }

    objectName: "fm-records-sort"
    z: 900

    // A window layer: it takes the focus, and Escape closes it.
    Component.onCompleted: WindowLayers.open(root, root.opener)

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        DismissBarrier { onDismissed: root.close() }
    }

    GlassContainer {
        level: GlassLevel.G3
        radius: 14
        padding: 6
        width: 176
        x: Math.min(root.menuX, root.width - width - 8)
        y: root.menuY
        implicitHeight: entries.implicitHeight + 12

        Column {
            id: entries
            width: parent.width
            Repeater {
                model: root.options
                delegate: Item {
                    id: entry
                    required property var modelData
                    objectName: "fm-records-sort-" + entry.modelData.name
                    width: entries.width
                    height: 38
                    Text {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: entry.modelData.label
                        color: entry.modelData.current ? Theme.palette.primary : Theme.palette.ink
                        font: Theme.textFont(13, entry.modelData.current ? 700 : 500)
                    }
                    AppIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.modelData.current
                        name: "check"
                        size: 16
                        color: Theme.palette.primary
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: {
                            root.chosen(entry.modelData.name);
                            root.destroy();
                        }
                    }
                }
            }
        }
    }
}
