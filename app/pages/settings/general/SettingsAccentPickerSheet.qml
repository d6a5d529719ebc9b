pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The accent picker, a sheet at the bottom of the window: the title, a caption and the five
// presets; choosing one applies it everywhere, stores it and closes the sheet.
Item {
    id: root
    objectName: "accent-picker-sheet"
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    // A window layer: it takes the focus, Escape closes it, and it goes with its opener.
    property Item opener: null
    Component.onCompleted: WindowLayers.open(root, root.opener)

    function close() {
        root.destroy();
    }

    z: 960

    SettingsGroupState { id: groups }

    Rectangle {
        objectName: "accent-sheet-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    // Taps on the card do not reach the barrier. (Kept out of the card: an item filling the
    // card's content would make the card's height depend on itself.)
    MouseArea {
        anchors.fill: card
    }

    GlassContainer {
        id: card
        width: Math.min(root.width - 24, 520)
        x: (root.width - width) / 2
        y: root.height - height - 12
        level: GlassLevel.G3
        radius: 24
        padding: 18

        Column {
            width: parent.width
            spacing: 6

            Text {
                text: "强调色"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            Text {
                width: parent.width
                text: "主按钮 / 选中态 / 高亮等全站跟随，即时生效"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 400)
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8 }
            Row {
                id: options
                width: parent.width
                readonly property real cell: width / Theme.accentNames.length
                Repeater {
                    model: Theme.accentNames
                    delegate: Item {
                        id: slot
                        required property string modelData
                        width: options.cell
                        height: 74
                        AccentOption {
                            objectName: "accent-opt-" + slot.modelData
                            anchors.horizontalCenter: parent.horizontalCenter
                            accent: slot.modelData
                            current: groups.accentName === slot.modelData
                            onChosen: {
                                groups.chooseAccent(slot.modelData);
                                root.close();
                            }
                        }
                    }
                }
            }
        }
    }
}
