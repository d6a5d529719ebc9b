import QtQuick
import Ledra

// A section title with an optional subtitle (cut first) and an optional legend at the right.
Item {
    id: root

    property string title
    property string subtitle
    property var legend: []

    implicitHeight: Math.max(titleText.implicitHeight, legendRow.implicitHeight) + 8
    implicitWidth: 320

    Text {
        id: titleText
        x: 6
        y: 2
        textFormat: Text.PlainText
        text: root.title
        color: Theme.palette.ink
        font: Theme.textFont(13, 800, 0.3)
    }
    Text {
        x: titleText.x + titleText.width + 4
        anchors.baseline: titleText.baseline
        visible: root.subtitle.length > 0
        width: Math.max(0, legendRow.x - x - 6)
        textFormat: Text.PlainText
        text: root.subtitle
        color: Theme.palette.inkTertiary
        font: Theme.textFont(9.5, 600)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    TimelineLegend {
        id: legendRow
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: titleText.verticalCenter
        items: root.legend
    }
}
