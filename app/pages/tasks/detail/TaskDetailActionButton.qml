import QtQuick
import Ledra

// One pill of the task detail's action bar: "main" (the fixed blue gradient, white text),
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
        shadow: Theme.palette.shadowSoft
        radius: height / 2
    }
    Rectangle {
        id: pill
        width: root.width
        height: root.height
        radius: height / 2
        color: root.kind === "danger" ? Theme.withOpacity(Theme.palette.danger, 0.08) : Theme.palette.glass2Fill
        border.width: root.kind === "main" ? 0 : 1
        border.color: root.kind === "danger" ? Theme.withOpacity(Theme.palette.danger, 0.45) : Theme.palette.glass2Border
        gradient: root.kind === "main" ? mainFill : null

        Gradient {
            id: mainFill
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accentGradientStart("blue") }
            GradientStop { position: 1; color: Theme.accentGradientEnd("blue") }
        }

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
