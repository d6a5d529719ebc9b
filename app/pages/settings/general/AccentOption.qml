import QtQuick
import Ledra

// One accent preset in the picker: a circle with the preset's diagonal gradient and its label
// under it. The current preset has a thick ring in the primary ink, a white check and a label
// in the primary ink.
Item {
    id: root

    property string accent: "blue"
    property bool current: false

    signal chosen()

    implicitWidth: 60
    implicitHeight: 70

    Rectangle {
        id: ring
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        width: 46
        height: 46
        radius: 23
        color: "transparent"
        border.width: root.current ? 3 : 1.5
        border.color: root.current ? Theme.palette.ink : "white"

        Rectangle {
            anchors.centerIn: parent
            width: root.current ? 36 : 40
            height: width
            radius: width / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.accentGradientStart(root.accent) }
                GradientStop { position: 1; color: Theme.accentGradientEnd(root.accent) }
            }
            rotation: 45
            AppIcon {
                anchors.centerIn: parent
                visible: root.current
                rotation: -45
                name: "check"
                size: 20
                color: "white"
            }
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: ring.bottom
        anchors.topMargin: 6
        textFormat: Text.PlainText
        text: Theme.accentLabel(root.accent)
        color: root.current ? Theme.palette.ink : Theme.palette.inkSecondary
        font: Theme.textFont(12, root.current ? 700 : 500)
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }
}
