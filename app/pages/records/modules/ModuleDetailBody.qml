pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The card of one module record: its title with the module tag, the date line, the field
// grid, the record's attachments, and the buttons "编辑" and "删除" (which asks first).
// deleted() follows a finished delete: the page pops, the desktop sheet closes.
Column {
    id: root

    property ModuleDetailState detail
    // In the desktop's record sheet the card is larger.
    property bool inSheet: false

    signal deleted()

    objectName: "module-detail-body"
    spacing: 14

    Connections {
        target: root.detail
        function onToastRequested(message: string, icon: string) { AppToast.show(message, { icon: icon }); }
        function onDeleted() { root.deleted(); }
    }

    GlassContainer {
        width: parent.width
        level: GlassLevel.G2
        radius: 18
        padding: root.inSheet ? 20 : 16

        Column {
            width: parent.width
            spacing: 12

            Item {
                width: parent.width
                height: Math.max(titleText.implicitHeight, tag.height)
                Text {
                    id: titleText
                    objectName: "module-detail-title"
                    width: parent.width - tag.width - 10
                    textFormat: Text.PlainText
                    text: root.detail ? root.detail.title : ""
                    color: Theme.palette.ink
                    font: Theme.textFont(root.inSheet ? 19 : 17, 800)
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    id: tag
                    objectName: "module-detail-tag"
                    anchors.right: parent.right
                    y: 2
                    width: tagText.implicitWidth + 16
                    height: 22
                    radius: 11
                    readonly property color tone: root.detail ? root.detail.moduleColor : Theme.palette.primary
                    color: Theme.withOpacity(tone, 0.14)
                    border.width: 1
                    border.color: Theme.withOpacity(tone, 0.35)
                    Text {
                        id: tagText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.detail ? root.detail.moduleTitle : ""
                        color: parent.tone
                        font: Theme.textFont(11.5, 700)
                    }
                }
            }
            Text {
                objectName: "module-detail-date"
                textFormat: Text.PlainText
                text: root.detail ? root.detail.dateLine : ""
                color: Theme.palette.inkSecondary
                font: Theme.figureFont(12, 500)
            }
            Rectangle { width: parent.width; height: 1; color: Theme.palette.hairline }

            Repeater {
                model: root.detail ? root.detail.grid : []
                delegate: Item {
                    id: gridRow
                    required property var modelData
                    required property int index
                    objectName: "module-grid-row-" + index
                    width: parent.width
                    height: Math.max(leftCell.implicitHeight, rightCell.visible ? rightCell.implicitHeight : 0)
                    ModuleDetailCell {
                        id: leftCell
                        width: gridRow.modelData.wide ? gridRow.width : (gridRow.width - 12) / 2
                        cell: gridRow.modelData.left
                        wide: gridRow.modelData.wide
                    }
                    ModuleDetailCell {
                        id: rightCell
                        visible: !gridRow.modelData.wide && gridRow.modelData.right !== null && gridRow.modelData.right !== undefined
                        x: (gridRow.width + 12) / 2
                        width: (gridRow.width - 12) / 2
                        cell: visible ? gridRow.modelData.right : null
                    }
                }
            }
        }
    }

    ModuleAttachmentsSection {
        width: parent.width
        moduleItemId: root.detail ? root.detail.recordId : 0
        module: root.detail ? root.detail.module : ""
    }

    Row {
        width: parent.width
        spacing: 12
        Rectangle {
            objectName: "module-detail-edit"
            width: (parent.width - 12) / 2
            height: 42
            radius: 21
            color: editArea.pressed ? Theme.withOpacity(Theme.palette.primary, 0.22) : Theme.withOpacity(Theme.palette.primary, 0.12)
            border.width: 1
            border.color: Theme.withOpacity(Theme.palette.primary, 0.35)
            Row {
                anchors.centerIn: parent
                spacing: 6
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "edit"; size: 16; color: Theme.palette.primary }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "编辑"; color: Theme.palette.primary; font: Theme.textFont(14, 700) }
            }
            TapArea {
                id: editArea
                anchors.fill: parent
                onClicked: if (root.detail) ModuleSheets.showEdit(root, { module: root.detail.module, recordId: root.detail.recordId })
            }
        }
        Rectangle {
            objectName: "module-detail-delete"
            width: (parent.width - 12) / 2
            height: 42
            radius: 21
            opacity: root.detail && root.detail.deleting ? 0.6 : 1
            color: deleteArea.pressed ? Theme.withOpacity(Theme.palette.danger, 0.22) : Theme.withOpacity(Theme.palette.danger, 0.12)
            border.width: 1
            border.color: Theme.withOpacity(Theme.palette.danger, 0.35)
            Row {
                anchors.centerIn: parent
                spacing: 6
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "delete_outline"; size: 16; color: Theme.palette.danger }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "删除"; color: Theme.palette.danger; font: Theme.textFont(14, 700) }
            }
            TapArea { id: deleteArea; anchors.fill: parent; onClicked: confirm.ask() }
        }
    }

    // Over the whole window, as every confirmation.
    AppConfirmDialog {
        id: confirm
        objectName: "module-delete-confirm"
        parent: root.Window.window ? root.Window.window.contentItem : root
        title: root.detail ? root.detail.deleteTitle : ""
        text: "删除后不可恢复，确定删除这项记录？"
        okText: "删除"
        okKey: "module-delete-ok"
        cancelKey: "module-delete-cancel"
        onAnswered: function(yes) { if (yes && root.detail) root.detail.deleteRecord(); }
    }
}
