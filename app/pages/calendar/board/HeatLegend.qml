pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The legend of the heat colours, centred and wrapping.
Flow {
    id: root

    property real textSize: 10.5
    readonly property color accent: Theme.palette.primary

    spacing: 10
    Repeater {
        model: [
            { label: "闲 0", fill: Theme.withOpacity(Theme.palette.ink, 0.06), r: 3.5 },
            { label: "常 1", fill: Theme.withOpacity(root.accent, 0.15), r: 3.5 },
            { label: "忙 2", fill: Theme.withOpacity(root.accent, 0.30), r: 3.5 },
            { label: "满 3", fill: Theme.withOpacity(root.accent, 0.48), r: 3.5 },
            { label: "满+", fill: root.accent, r: 3.5 },
            { label: "假", fill: Theme.withOpacity(Theme.palette.danger, 0.55), r: 3.5 },
            { label: "今日", fill: Theme.withOpacity(root.accent, 0.12), r: 4 }
        ]
        Row {
            id: item
            required property var modelData
            spacing: 4
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 11
                height: 11
                radius: item.modelData.r
                color: item.modelData.fill
            }
            Text {
                textFormat: Text.PlainText
                text: item.modelData.label
                color: Theme.palette.inkSecondary
                font: Theme.textFont(root.textSize, 600)
            }
        }
    }
}
