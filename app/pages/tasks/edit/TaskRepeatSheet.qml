pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The choice of how a task repeats, as a bottom sheet over the edit sheet.
Item {
    id: root

    // A window layer while shown: it takes the focus and Escape closes it as a tap outside does.
    onVisibleChanged: if (visible) WindowLayers.open(root)
    Component.onCompleted: if (visible) WindowLayers.open(root)
    function requestClose() { root.visible = false; }

    property TaskEditSheetState form

    objectName: "task-repeat-sheet"
    anchors.fill: parent
    visible: false
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.visible = false }
    }

    GlassContainer {
        level: GlassLevel.G3
        radius: 22
        padding: 16
        width: Math.min(560, root.width)
        x: (root.width - width) / 2
        y: root.height - height

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 2
            Text {
                width: parent.width
                text: "重复频率（到期提醒 · 完成自动滚下一期）"
                color: Theme.palette.ink
                font: Theme.textFont(14, 700)
                wrapMode: Text.Wrap
                bottomPadding: 8
            }
            Repeater {
                model: root.form ? root.form.repeatOptions : []
                Item {
                    id: option
                    required property var modelData
                    objectName: "repeat-option-" + modelData.name
                    width: parent.width
                    height: 40
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        AppIcon { name: "repeat"; size: 18; color: Theme.palette.primary }
                        Text { textFormat: Text.PlainText; text: option.modelData.label; color: Theme.palette.ink; font: Theme.textFont(13.5, 500) }
                    }
                    AppIcon {
                        visible: root.form.repeatRule === option.modelData.name
                        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                        name: "check"; size: 18; color: Theme.palette.primary
                    }
                    TapArea { anchors.fill: parent; onClicked: { root.visible = false; root.form.chooseRepeatRule(option.modelData.name); } }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.palette.hairline }
            Item {
                objectName: "repeat-option-none"
                width: parent.width
                height: 40
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    AppIcon { name: "block"; size: 18; color: Theme.palette.inkSecondary }
                    Text { text: "不重复（清除循环）"; color: Theme.palette.ink; font: Theme.textFont(13.5, 500) }
                }
                TapArea { anchors.fill: parent; onClicked: { root.visible = false; root.form.chooseRepeatRule(""); } }
            }
        }
    }
}
