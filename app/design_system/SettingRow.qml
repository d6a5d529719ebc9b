import QtQuick
import Ledra

// The one settings list row: a tinted icon tile, the title, the value text at the right
// (tabular figures), a chevron, and a divider under it unless it is the last. A row with a
// tap action reports taps through tapped(); set `tappable` false for an inert row.
Item {
    id: root

    property string icon
    property color tint: Theme.palette.primary
    property string title
    property string value
    property bool last: false
    property bool tappable: true

    signal tapped()

    implicitWidth: 320
    implicitHeight: 50

    Rectangle {
        anchors.fill: parent
        visible: area.pressed
        color: Theme.palette.faintFill
    }

    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 9
        color: Theme.withOpacity(root.tint, 0.13)
        AppIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 17
            color: root.tint
        }
    }
    Text {
        id: titleText
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.title
        color: Theme.palette.ink
        font: Theme.textFont(14.5, 500)
    }
    Text {
        anchors.left: titleText.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        textFormat: Text.PlainText
        text: root.value
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 400)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 18
        color: Theme.palette.inkTertiary
    }
    Rectangle {
        visible: !root.last
        anchors.bottom: parent.bottom
        x: tile.x + tile.width + 12
        width: parent.width - x
        height: 1
        color: Theme.palette.hairline
    }
    TapArea {
        id: area
        anchors.fill: parent
        enabled: root.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
