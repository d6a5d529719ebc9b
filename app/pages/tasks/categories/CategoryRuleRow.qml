pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One keyword rule of the rules sheet.
Item {
    id: root

    required property var modelData
    property CategoryRulesSheetState rules
    readonly property bool muted: !modelData.on || modelData.orphan

    signal editRequested(string id)
    signal removeRequested(string id)

    objectName: "cat-rule-item-" + modelData.id
    height: modelData.orphan ? 52 : 40

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 170
        Text {
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.StyledText
            text: "<b><font color=\"" + (root.muted ? Theme.palette.inkTertiary : Theme.palette.primary) + "\">「"
                  + root.modelData.keyword + "」</font></b> → <font color=\""
                  + (root.muted ? Theme.palette.inkTertiary : Theme.palette.ink) + "\">" + root.modelData.category + "</font>"
            color: Theme.palette.ink
            font: Theme.textFont(13, 500)
        }
        Text {
            visible: root.modelData.orphan
            text: "目标类目已删除 · 该规则自动跳过"
            color: Theme.palette.warning
            font: Theme.textFont(11, 500)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        AppIcon {
            objectName: "cat-rule-up-" + root.modelData.id
            name: "arrow_upward"; size: 17; color: Theme.palette.inkSecondary
            opacity: root.modelData.first ? 0.3 : 1
            MouseArea { anchors.fill: parent; enabled: !root.modelData.first; onClicked: root.rules.move(root.modelData.id, -1) }
        }
        AppIcon {
            objectName: "cat-rule-down-" + root.modelData.id
            name: "arrow_downward"; size: 17; color: Theme.palette.inkSecondary
            opacity: root.modelData.last ? 0.3 : 1
            MouseArea { anchors.fill: parent; enabled: !root.modelData.last; onClicked: root.rules.move(root.modelData.id, 1) }
        }
        AppIcon {
            objectName: "cat-rule-edit-" + root.modelData.id
            name: "edit"; size: 17; color: Theme.palette.inkSecondary
            MouseArea { anchors.fill: parent; onClicked: root.editRequested(root.modelData.id) }
        }
        AppIcon {
            objectName: "cat-rule-del-" + root.modelData.id
            name: "delete_outline"; size: 17; color: Theme.colorScheme.error
            MouseArea { anchors.fill: parent; onClicked: root.removeRequested(root.modelData.id) }
        }
        Rectangle {
            objectName: "cat-rule-switch-" + root.modelData.id
            anchors.verticalCenter: parent.verticalCenter
            width: 36; height: 20; radius: 10
            color: root.modelData.on ? Theme.palette.primary : Theme.palette.controlFill
            border.width: 1; border.color: Theme.palette.hairline
            Rectangle {
                width: 16; height: 16; radius: 8; y: 2
                x: root.modelData.on ? parent.width - width - 2 : 2
                color: "white"
            }
            MouseArea { anchors.fill: parent; onClicked: root.rules.setOn(root.modelData.id, !root.modelData.on) }
        }
    }
}
