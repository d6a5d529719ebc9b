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
        // The keyword and the category as typed: plain text, so "<" and "&" never become markup.
        Row {
            width: parent.width
            spacing: 0
            Text {
                id: keywordText
                objectName: "cat-rule-keyword-" + root.modelData.id
                width: Math.min(implicitWidth, parent.width - arrowText.width - Math.min(categoryText.implicitWidth, parent.width / 3))
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: "「" + root.modelData.keyword + "」"
                color: root.muted ? Theme.palette.inkTertiary : Theme.palette.primary
                font: Theme.textFont(13, 700)
            }
            Text {
                id: arrowText
                text: " → "
                color: Theme.palette.ink
                font: Theme.textFont(13, 500)
            }
            Text {
                id: categoryText
                objectName: "cat-rule-category-" + root.modelData.id
                width: parent.width - keywordText.width - arrowText.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.modelData.category
                color: root.muted ? Theme.palette.inkTertiary : Theme.palette.ink
                font: Theme.textFont(13, 500)
            }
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
            TapArea { anchors.fill: parent; enabled: !root.modelData.first; onClicked: root.rules.move(root.modelData.id, -1) }
        }
        AppIcon {
            objectName: "cat-rule-down-" + root.modelData.id
            name: "arrow_downward"; size: 17; color: Theme.palette.inkSecondary
            opacity: root.modelData.last ? 0.3 : 1
            TapArea { anchors.fill: parent; enabled: !root.modelData.last; onClicked: root.rules.move(root.modelData.id, 1) }
        }
        AppIcon {
            objectName: "cat-rule-edit-" + root.modelData.id
            name: "edit"; size: 17; color: Theme.palette.inkSecondary
            TapArea { anchors.fill: parent; onClicked: root.editRequested(root.modelData.id) }
        }
        AppIcon {
            objectName: "cat-rule-del-" + root.modelData.id
            name: "delete_outline"; size: 17; color: Theme.colorScheme.error
            TapArea { anchors.fill: parent; onClicked: root.removeRequested(root.modelData.id) }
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
            TapArea { anchors.fill: parent; onClicked: root.rules.setOn(root.modelData.id, !root.modelData.on) }
        }
    }
}
