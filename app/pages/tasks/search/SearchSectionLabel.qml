import QtQuick
import Ledra

// A group heading of the search results: the label and its count.
Row {
    id: label
    property string label
    property int count
    spacing: 6
    topPadding: 8
    bottomPadding: 4
    Text {
        textFormat: Text.PlainText
        text: label.label
        color: Theme.palette.inkSecondary
        font: Theme.textFont(13, 800)
    }
    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        textFormat: Text.PlainText
        text: String(label.count)
        color: Theme.palette.muted
        font: Theme.textFont(11, 500)
    }
}

