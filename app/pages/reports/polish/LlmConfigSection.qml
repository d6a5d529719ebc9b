import QtQuick
import Ledra

// The settings block of the chat-completion service: the header "LLM 配置" over one row
// that shows the model when the service is ready ("未配置" otherwise) and opens the dialog.
Column {
    id: root

    spacing: 6

    LlmConfigRowState { id: status }

    SectionHeader {
        width: parent.width
        title: "LLM 配置"
    }

    GlassContainer {
        width: parent.width
        height: 56
        level: GlassLevel.G2
        radius: 15

        Item {
            objectName: "llm-config-row"
            anchors.fill: parent

            Rectangle {
                id: badge
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 30; height: 30; radius: 9
                color: Theme.withOpacity(status.ready ? Theme.palette.success : Theme.palette.warning, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: "auto_awesome"
                    size: 17
                    color: status.ready ? Theme.palette.success : Theme.palette.warning
                }
            }
            Text {
                id: rowTitle
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "AI 润色模型"
                color: Theme.palette.ink
                font: Theme.textFont(14, 600)
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "llm-config-row-value"
                    anchors.verticalCenter: parent.verticalCenter
                    // A long model name is cut short instead of running over the row's title.
                    width: Math.min(implicitWidth, parent.parent.width - rowTitle.x - rowTitle.width - 12 - 10 - 20)
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                    text: status.valueText
                    color: status.ready ? Theme.palette.inkSecondary : Theme.palette.warning
                    font: Theme.textFont(12.5, 500)
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 18
                    color: Theme.palette.inkTertiary
                }
            }
            TapArea {
                anchors.fill: parent
                onClicked: dialog.open()
            }
        }
    }

    LlmConfigDialog {
        id: dialog
        parent: root.Window.window ? root.Window.window.contentItem : root
    }
}
