pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The view switch: 缩略图, 基本信息, 索引信息; the current one raised in the accent colour.
Rectangle {
    id: root

    required property FileManagerDesktopState fm

    objectName: "fm-view-switch"
    width: modes.implicitWidth + 6
    height: 30
    radius: 15
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline

    Row {
        id: modes
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: root.fm.viewModes
            delegate: Rectangle {
                id: mode
                required property var modelData
                readonly property bool current: root.fm.viewMode === modelData.name
                objectName: "fm-view-" + modelData.name
                width: label.implicitWidth + 20
                height: 24
                radius: 12
                color: current ? Theme.palette.glass3Fill : "transparent"
                border.width: current ? 1 : 0
                border.color: Theme.palette.hairline
                Text {
                    id: label
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: mode.modelData.label
                    color: mode.current ? Theme.palette.primary : Theme.palette.inkSecondary
                    font: Theme.textFont(12, mode.current ? 700 : 500)
                }
                TapArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.fm.viewMode = mode.modelData.name
                }
            }
        }
    }
}
