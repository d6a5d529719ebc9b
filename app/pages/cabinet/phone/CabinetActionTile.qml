import QtQuick
import Ledra

// One row of a cabinet action sheet: the icon on a small square tinted with the row's tone,
// the label in bold and, when given, a value at the right in small tertiary type.
Item {
    id: root

    property string icon
    property string label
    // "accent", "danger", "warning", "success" or "neutral".
    property string tone: "accent"
    property string value

    signal tapped()

    readonly property color toneColor: tone === "danger" ? Theme.palette.danger
                                     : tone === "warning" ? Theme.palette.warning
                                     : tone === "success" ? Theme.palette.success
                                     : tone === "neutral" ? Theme.palette.inkSecondary
                                     : Theme.palette.primary

    implicitHeight: 46
    width: parent ? parent.width : 300

    Rectangle {
        id: square
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 8
        color: Theme.withOpacity(root.toneColor, 0.13)
        AppIcon { anchors.centerIn: parent; name: root.icon; size: 17; color: root.toneColor }
    }
    Text {
        anchors.left: square.right
        anchors.leftMargin: 12
        anchors.right: valueText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.label
        color: root.tone === "neutral" ? Theme.palette.inkSecondary : root.toneColor
        font: Theme.textFont(13.5, 700)
    }
    Text {
        id: valueText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.value
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 500)
    }
    TapArea { anchors.fill: parent; onClicked: root.tapped() }
}
