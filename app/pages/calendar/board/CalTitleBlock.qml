import QtQuick
import Ledra

// The two title lines of the calendar's toolbar: the period in bold, the counts below.
Column {
    id: root

    property string title
    property string subtitle
    property bool centred: false
    property real titleSize: 16

    Text {
        objectName: "cal-period-title"
        width: root.width
        horizontalAlignment: root.centred ? Text.AlignHCenter : Text.AlignLeft
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: root.title
        color: Theme.palette.ink
        font: Theme.textFont(root.titleSize, 800)
    }
    Text {
        objectName: "cal-period-subtitle"
        width: root.width
        horizontalAlignment: root.centred ? Text.AlignHCenter : Text.AlignLeft
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: root.subtitle
        color: Theme.palette.muted
        font: Theme.textFont(10.5, 600)
    }
}
