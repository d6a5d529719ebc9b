import QtQuick
import Ledra

// One option of the share picker: icon, heavy title with an optional badge, subtitle and a
// chevron; a tap anywhere runs it.
Item {
    id: root

    property string icon
    property string title
    property string badge
    property string subtitle

    signal tapped()

    implicitHeight: 64

    Rectangle {
        id: square
        anchors.verticalCenter: parent.verticalCenter
        width: 38; height: 38; radius: 11
        color: Theme.withOpacity(Theme.palette.primary, 0.12)
        AppIcon { anchors.centerIn: parent; name: root.icon; size: 20; color: Theme.palette.primary }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: square.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        spacing: 3
        Row {
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: root.title
                color: Theme.palette.ink
                font: Theme.textFont(14, 800)
            }
            Rectangle {
                visible: root.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 12
                height: 17
                radius: 8.5
                color: Theme.palette.primary
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.badge
                    color: "white"
                    font: Theme.textFont(10, 700)
                }
            }
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.subtitle
            color: Theme.palette.inkSecondary
            font: Theme.textFont(11.5, 400)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 20
        color: Theme.palette.inkTertiary
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
