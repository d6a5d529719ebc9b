import QtQuick
import Ledra

// One pill of the task detail's action bar: "main" (the fixed blue gradient from the top left
// to the bottom right, with the accent glow, white text),
// "danger" (red outline) or "plain" (frosted). 38 high, 40 in the desktop pane.
PressButton {
    id: root

    property string text
    property string icon
    property string kind: "plain"
    property bool elevated: false
    readonly property color ink: root.kind === "main" ? "white"
                               : root.kind === "danger" ? Theme.palette.danger : Theme.palette.inkSecondary

    implicitWidth: Math.max(96, label.implicitWidth + (root.icon.length > 0 ? 22 : 0) + 36)
    implicitHeight: root.elevated ? 40 : 38

    SoftShadow {
        anchors.fill: pill
        visible: root.kind !== "danger"
        shadow: root.kind === "main" ? Theme.palette.accentGlow : Theme.palette.shadowSoft
        radius: height / 2
    }
    // A Rectangle's gradient runs only along an axis; the main pill's runs corner to corner.
    GradientBox {
        objectName: "detailActionMainFill"
        visible: root.kind === "main"
        anchors.fill: pill
        radius: pill.radius
        from: Theme.accentGradientStart("blue")
        to: Theme.accentGradientEnd("blue")
    }
    Rectangle {
        id: pill
        width: root.width
        height: root.height
        radius: height / 2
        color: root.kind === "main" ? "transparent"
             : root.kind === "danger" ? Theme.withOpacity(Theme.palette.danger, 0.08) : Theme.palette.glass2Fill
        border.width: root.kind === "main" ? 0 : 1
        border.color: root.kind === "danger" ? Theme.withOpacity(Theme.palette.danger, 0.45) : Theme.palette.glass2Border

        Row {
            anchors.centerIn: parent
            spacing: 5
            AppIcon {
                visible: root.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                size: root.elevated ? 16 : 15
                color: root.ink
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.text
                color: root.ink
                font: Theme.textFont(root.elevated ? 13 : 12, 700)
            }
        }
    }
}
