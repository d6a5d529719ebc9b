import QtQuick
import Ledra

// One jump pill of the player ("-30s", "+15s" ...).
Rectangle {
    id: root

    property string label

    signal tapped()

    width: jumpText.implicitWidth + 20
    height: 30
    radius: 15
    color: Theme.withOpacity(Theme.palette.primary, 0.09)
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.primary, 0.2)

    Text {
        id: jumpText
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.label
        color: Theme.palette.primary
        font: Theme.figureFont(12, 700)
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
