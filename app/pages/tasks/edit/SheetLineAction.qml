import QtQuick
import Ledra

// A small tappable line of the task sheet: an icon and a text, highlighted on demand. A text
// that begins with its own plus sign ("＋ 附件") shows no icon beside it, so that no line reads
// as two plus signs.
Item {
    id: root

    property string icon
    property string text
    property bool highlighted: false
    property color tint: highlighted ? Theme.palette.primary : Theme.palette.inkSecondary

    signal tapped()

    implicitWidth: line.implicitWidth
    implicitHeight: 26

    Row {
        id: line
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        AppIcon {
            objectName: "lineIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon.length > 0 && !root.text.startsWith("＋")
            name: root.icon
            size: 15
            color: root.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.text
            color: root.tint
            font: Theme.textFont(12.5, 600)
        }
    }
    TapArea { anchors.fill: parent; onClicked: root.tapped() }
}
