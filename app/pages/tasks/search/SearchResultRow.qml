import QtQuick
import Ledra

// One row of the search results: a lead mark, the title and a muted second line, the
// trailing marks and a hairline below.
Item {
    id: resultRow
    property string title
    property string subtitle
    property bool bold: false
    default property alias lead: leadSlot.data
    property alias trailing: trailSlot.data
    signal tapped()
    width: ListView.view ? ListView.view.width : 300
    height: 54

    Item {
        id: leadSlot
        width: 26
        height: parent.height
    }
    Column {
        anchors.left: leadSlot.right
        anchors.leftMargin: 8
        anchors.right: trailSlot.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: resultRow.title
            elide: Text.ElideRight
            color: Theme.palette.ink
            font: Theme.textFont(14, resultRow.bold ? 700 : 600)
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: resultRow.subtitle
            elide: Text.ElideRight
            color: Theme.palette.muted
            font: Theme.textFont(11, 500)
        }
    }
    Row {
        id: trailSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.hairline
    }
    MouseArea {
        anchors.fill: parent
        onClicked: resultRow.tapped()
    }
}

