pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// A caption over one chip per member, the chosen one in the duty gold; a tap chooses.
Column {
    id: root

    property string caption
    // {id, label}, in list order.
    property var choices: []
    property string selectedId
    property string keyPrefix

    signal picked(string id)

    spacing: 6

    Text {
        textFormat: Text.PlainText
        text: root.caption
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 700)
    }

    Flow {
        width: root.width
        spacing: 6

        Repeater {
            model: root.choices

            delegate: Rectangle {
                id: chip
                required property var modelData
                readonly property bool chosen: modelData.id === root.selectedId
                objectName: root.keyPrefix + modelData.id
                width: chipText.implicitWidth + 22
                height: 30
                radius: 15
                color: chosen ? "#C9A227" : Theme.palette.controlFill
                border.width: 1
                border.color: chosen ? "#C9A227" : Theme.palette.hairline
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: chip.modelData.label
                    color: chip.chosen ? "white" : Theme.palette.ink
                    font: Theme.textFont(12, chip.chosen ? 700 : 500)
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: root.picked(chip.modelData.id)
                }
            }
        }
    }
}
