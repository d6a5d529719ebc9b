import QtQuick
import Ledra

// One entry of the settings hub: a tinted icon tile, the title in bold, the subtitle at the
// right in the tertiary ink and a chevron; a divider under it unless it is the last.
Item {
    id: root

    property string icon
    property color tint: Theme.palette.primary
    property string title
    property string subtitle
    property bool last: false

    signal tapped()

    implicitWidth: 320
    implicitHeight: 58

    Rectangle {
        anchors.fill: parent
        visible: area.pressed
        color: Theme.palette.faintFill
    }

    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 10
        color: Theme.withOpacity(root.tint, 0.13)
        AppIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 19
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
        font: Theme.textFont(15, 700)
    }
    Text {
        objectName: "setting-group-subtitle"
        anchors.left: titleText.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        textFormat: Text.PlainText
        text: root.subtitle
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
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
