import QtQuick
import Ledra

// One entry of the desktop side navigation: an icon, the label and, for a count above 0, a
// red pill with the count. The chosen entry lies on a raised white (dark: slate) plate with
// its icon in the accent colour; the others are transparent in the secondary ink.
Item {
    id: root

    property string section
    property string icon
    property string label
    property int count: 0
    property bool selected: false

    signal tapped()

    objectName: "side-nav-" + section
    implicitHeight: 34

    SoftShadow {
        anchors.fill: plate
        visible: root.selected
        radius: plate.radius
        shadow: Theme.palette.shadowSoft
    }

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: 10
        color: root.selected ? (Theme.dark ? Qt.rgba(0.2, 0.23, 0.3, 0.9) : Qt.rgba(1, 1, 1, 0.96))
             : area.containsMouse ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.45))
             : Theme.withOpacity(Theme.palette.ink, 0)

        Behavior on color {
            ColorAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
        }
    }

    AppIcon {
        id: glyph
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 18
        color: root.selected ? Theme.palette.primary : Theme.palette.inkSecondary
    }

    Text {
        anchors.left: glyph.right
        anchors.leftMargin: 10
        anchors.right: pill.visible ? pill.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.label
        color: root.selected ? Theme.palette.ink : Theme.palette.inkSecondary
        font: Theme.textFont(13.5, root.selected ? 700 : 500)
        elide: Text.ElideRight
    }

    Rectangle {
        id: pill

        property alias text: countText.text

        objectName: "side-nav-count-" + root.section
        visible: root.count > 0
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(height, countText.implicitWidth + 10)
        height: 18
        radius: 9
        color: Theme.palette.danger

        Text {
            id: countText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.count
            color: "white"
            font: Theme.textFont(10.5, 800)
        }
    }

    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
