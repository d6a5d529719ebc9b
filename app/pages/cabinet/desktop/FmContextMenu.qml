pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// A context menu of the file manager over the whole window: open(entries, x, y, menuW) places
// it at the pointer (window coordinates) so that it stays inside the window; a choice emits
// chosen(value) after the menu closes. Escape or a press outside closes it, and the press
// goes on to what lies beneath (a right click there opens that item's menu). Entries:
// {value, icon, label, danger}; each 38 high with the key "fm-ctx-" + value.
Item {
    id: root

    property var entries: []
    property real menuW: 200
    property Item opener: null

    signal chosen(string value)

    function close() {
        visible = false;
    }

    // A window layer while shown: it takes the focus, and Escape closes it.
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)

    function open(items, x, y, width) {
        entries = items;
        menuW = width;
        const place = FmMenus.place(x, y, root.width, root.height, items.length, width);
        panel.x = place.left;
        panel.y = place.top;
        visible = true;
    }

    anchors.fill: parent
    visible: false
    z: 900

    DismissBarrier {
        onDismissed: root.close()
    }

    GlassContainer {
        id: panel
        width: root.menuW
        height: list.implicitHeight + 12
        level: GlassLevel.G1
        solid: true
        radius: 12
        Column {
            id: list
            y: 6
            width: parent.width
            Repeater {
                model: root.entries
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    objectName: "fm-ctx-" + modelData.value
                    width: list.width
                    height: 38
                    color: entryArea.containsMouse ? Theme.palette.faintFill : "transparent"
                    AppIcon {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.modelData.icon
                        size: 17
                        color: entry.modelData.danger ? Theme.palette.danger : Theme.palette.inkSecondary
                    }
                    Text {
                        x: 42
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: entry.modelData.label
                        color: entry.modelData.danger ? Theme.palette.danger : Theme.palette.ink
                        font: Theme.textFont(13, 550)
                    }
                    TapArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            root.visible = false;
                            root.chosen(entry.modelData.value);
                        }
                    }
                }
            }
        }
    }
}
