import QtQuick
import Ledra

// One table of the import preview: its label, the counts in the backup and on this device,
// and (when compared) what the import would meet.
Item {
    id: root

    property string title
    property string line1
    property string line2
    property bool last: false

    implicitWidth: 320
    implicitHeight: column.height + 20

    Column {
        id: column
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 3
        Text {
            textFormat: Text.PlainText
            text: root.title
            color: Theme.palette.ink
            font: Theme.textFont(13.5, 700)
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.line1
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
        Text {
            visible: root.line2.length > 0
            width: parent.width
            textFormat: Text.PlainText
            text: root.line2
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
            wrapMode: Text.Wrap
        }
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
