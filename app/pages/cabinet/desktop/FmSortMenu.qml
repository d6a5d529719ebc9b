pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The sort pill ("排序方式"): the current order's label; a tap opens the three orders below it,
// the current one ticked.
Rectangle {
    id: root

    required property FileManagerDesktopState fm

    objectName: "fm-sort-menu"
    width: pill.implicitWidth + 20
    height: 30
    radius: 15
    color: area.containsMouse ? Theme.palette.faintFill : Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline
    z: 10

    Row {
        id: pill
        anchors.centerIn: parent
        spacing: 4
        AppIcon { name: "sort"; size: 15; color: Theme.palette.inkSecondary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.fm.sortLabel
            color: Theme.palette.ink
            font: Theme.textFont(12, 600)
        }
        AppIcon { name: "arrow_drop_down"; size: 16; color: Theme.palette.inkSecondary; anchors.verticalCenter: parent.verticalCenter }
    }
    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: menu.visible = !menu.visible
    }
    Rectangle {
        visible: area.containsMouse && !menu.visible
        y: parent.height + 4
        width: tip.implicitWidth + 12
        height: 22
        radius: 6
        color: Theme.palette.ink
        Text { id: tip; anchors.centerIn: parent; text: "排序方式"; color: Theme.palette.glass3Fill; font: Theme.textFont(11, 500) }
    }

    GlassContainer {
        id: menu
        objectName: "fm-sort-options"
        visible: false
        y: parent.height + 4
        width: Math.max(140, options.implicitWidth)
        height: options.implicitHeight + 8
        level: GlassLevel.G1
        solid: true
        radius: 10
        Column {
            id: options
            y: 4
            width: parent.width
            Repeater {
                model: root.fm.sortModes
                delegate: Rectangle {
                    id: option
                    required property var modelData
                    readonly property bool current: root.fm.sortMode === modelData.name
                    objectName: "fm-sort-" + modelData.name
                    width: options.width
                    height: 38
                    color: optionArea.containsMouse ? Theme.palette.faintFill : "transparent"
                    AppIcon {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: 16
                        visible: option.current
                        color: Theme.palette.primary
                    }
                    Text {
                        x: 32
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: option.modelData.label
                        color: option.current ? Theme.palette.primary : Theme.palette.ink
                        font: Theme.textFont(13, option.current ? 700 : 500)
                    }
                    TapArea {
                        id: optionArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            root.fm.sortMode = option.modelData.name;
                            menu.visible = false;
                        }
                    }
                }
            }
        }
    }
}
