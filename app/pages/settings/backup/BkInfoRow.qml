import QtQuick
import Ledra

// One label and value line of the backup cards: the label at the left in the secondary ink,
// the value at the right in tabular figures; a hairline under it unless it is the last.
Item {
    id: root

    property string label
    property string value
    property color valueColor: Theme.palette.ink
    property bool last: false

    implicitWidth: 320
    implicitHeight: Math.max(40, valueText.implicitHeight + 18)

    Text {
        id: labelText
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.label
        color: Theme.palette.inkSecondary
        font: Theme.textFont(13, 500)
    }
    Text {
        id: valueText
        anchors.left: labelText.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        textFormat: Text.PlainText
        text: root.value
        color: root.valueColor
        font: Theme.textFont(13, 600)
        wrapMode: Text.Wrap
    }
    Rectangle {
        visible: !root.last
        anchors.bottom: parent.bottom
        x: 14
        width: parent.width - 28
        height: 1
        color: Theme.palette.hairline
    }
}
