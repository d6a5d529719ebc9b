import QtQuick
import Ledra

// A small pill tinted with its colour holding its icon and bold label.
Rectangle {
    id: root

    property string label
    property string icon
    property color tone: Theme.palette.primary

    signal triggered()

    width: row.implicitWidth + 16
    height: 24
    radius: 12
    color: Theme.withOpacity(tone, area.containsMouse ? 0.2 : 0.12)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        AppIcon { visible: root.icon.length > 0; name: root.icon; size: 14; color: root.tone; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: root.tone
            font: Theme.textFont(11.5, 700)
        }
    }
    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.triggered()
    }
}
