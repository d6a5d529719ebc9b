import QtQuick
import Ledra

// A round icon button of the task tab's bars: outlined in the primary colour when asked,
// tinted when on, with a count badge at its top right while `badge` is above 0.
Item {
    id: root

    property string icon
    property bool outlined: false
    property bool tinted: false
    property int badge: 0
    property string tooltip

    signal tapped()

    width: 34
    height: 34

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.tinted ? Theme.withOpacity(Theme.palette.primary, 0.14) : Theme.palette.controlFill
        border.width: 1
        border.color: root.outlined || root.tinted ? Theme.palette.primary : Theme.palette.hairline

        AppIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 18
            color: root.tinted || root.outlined ? Theme.palette.primary : Theme.palette.inkSecondary
        }
    }

    Rectangle {
        objectName: "badge"
        visible: root.badge > 0
        x: parent.width - width + 3
        y: -3
        width: 16
        height: 16
        radius: 8
        color: Theme.palette.primary
        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: String(root.badge)
            color: Theme.colorScheme.onPrimary
            font: Theme.figureFont(10, 800)
        }
    }

    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
