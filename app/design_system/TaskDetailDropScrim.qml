import QtQuick
import Ledra

// Over the section cards (or another screen that takes files) while files hover the window:
// an accent tint with a pill saying where they go, "松开，添加为任务附件" unless told otherwise.
// Lets every pointer through.
Rectangle {
    id: root

    property bool shown: false
    property string label: "松开，添加为任务附件"

    objectName: "detail-drop-scrim"
    visible: root.shown
    z: 20
    radius: 22
    color: Theme.withOpacity(Theme.palette.primary, 0.10)
    border.width: 1.6
    border.color: Theme.withOpacity(Theme.palette.primary, 0.65)

    Rectangle {
        anchors.centerIn: parent
        width: pillRow.implicitWidth + 28
        height: 36
        radius: 18
        color: Theme.palette.glass1Fill
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.4)

        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "download"
                size: 16
                color: Theme.palette.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.label
                color: Theme.palette.primary
                font: Theme.textFont(12.5, 800)
            }
        }
    }
}
