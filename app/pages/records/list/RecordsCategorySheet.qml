pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "类目管理": the work categories with their task counts, rename and delete per row, and the
// add row. A bottom sheet over a clear scrim; a tap outside or the close control closes it.
Item {
    id: root

    objectName: "records-cat-sheet"
    readonly property alias sheetState: sheetState
    readonly property bool busy: sheetState.busy

    signal closed()

    // A window layer while shown: it takes the focus and Escape closes it as its close control does.
    onVisibleChanged: if (visible) WindowLayers.open(root)
    Component.onCompleted: if (visible) WindowLayers.open(root)

    anchors.fill: parent
    z: 1000

    RecordsCategorySheetState {
        id: sheetState
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
        onRemovalQuestion: (name, title, text) => {
            removeDialog.name = name;
            removeDialog.title = title;
            removeDialog.text = text;
            removeDialog.ask();
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.closed()
    }

    GlassContainer {
        id: panel
        level: GlassLevel.G3
        radius: 26
        padding: 18
        width: Math.min(520, root.width)
        x: (root.width - width) / 2
        y: root.height - height - 8

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: 26
                Text { text: "类目管理"; color: Theme.palette.ink; font: Theme.textFont(16, 800) }
                AppIcon {
                    objectName: "records-cat-close"
                    anchors.right: parent.right
                    name: "close"
                    size: 20
                    color: Theme.palette.inkSecondary
                    TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: root.closed() }
                }
            }
            Text {
                width: parent.width
                text: "新增类目自动进记录页 · 有任务的类目不可删 · 跨端同步"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
                wrapMode: Text.Wrap
            }

            Flickable {
                width: parent.width
                height: Math.min(rows.implicitHeight, Math.max(120, root.height * 0.5))
                contentHeight: rows.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: rows
                    width: parent.width
                    // The work categories: a short list of the user's own names.
                    Repeater {
                        model: sheetState.rows
                        Item {
                            id: row
                            required property var modelData
                            readonly property string name: modelData.name
                            objectName: "records-cat-row-" + row.name
                            width: rows.width
                            height: 42
                            Rectangle {
                                id: dot
                                anchors.verticalCenter: parent.verticalCenter
                                width: 9
                                height: 9
                                radius: 4.5
                                color: Theme.category(row.name).color
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: dot.right
                                anchors.leftMargin: 10
                                anchors.right: countText.left
                                anchors.rightMargin: 8
                                textFormat: Text.PlainText
                                text: row.name
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                color: Theme.palette.ink
                                font: Theme.textFont(13.5, 600)
                            }
                            Text {
                                id: countText
                                objectName: "records-cat-count-" + row.name
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.right: renameIcon.left
                                anchors.rightMargin: 16
                                textFormat: Text.PlainText
                                text: row.modelData.countText
                                color: row.modelData.hasTasks ? Theme.palette.inkSecondary : Theme.palette.inkTertiary
                                font: Theme.figureFont(12, row.modelData.hasTasks ? 600 : 400)
                            }
                            AppIcon {
                                id: renameIcon
                                objectName: "records-cat-rename-" + row.name
                                anchors.right: deleteIcon.left
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                name: "edit"
                                size: 18
                                color: Theme.palette.inkSecondary
                                opacity: root.busy ? 0.4 : 1
                                TapArea {
                                    anchors.fill: parent
                                    anchors.margins: -7
                                    enabled: !root.busy
                                    onClicked: {
                                        renameDialog.oldName = row.name;
                                        renameField.text = row.name;
                                        renameDialog.ask();
                                        renameField.takeFocus();
                                    }
                                }
                            }
                            AppIcon {
                                id: deleteIcon
                                objectName: "records-cat-del-" + row.name
                                readonly property bool deletable: row.modelData.deletable
                                anchors.right: parent.right
                                anchors.rightMargin: 2
                                anchors.verticalCenter: parent.verticalCenter
                                name: "delete_outline"
                                size: 18
                                color: deletable ? Theme.palette.danger : Theme.palette.inkTertiary
                                opacity: deletable && !root.busy ? 1 : 0.35
                                TapArea {
                                    anchors.fill: parent
                                    anchors.margins: -7
                                    enabled: !root.busy
                                    onClicked: sheetState.tapDelete(row.name)
                                }
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: Theme.palette.hairline
                            }
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 8
                FormTextField {
                    id: addField
                    objectName: "records-cat-add-field"
                    width: parent.width - 50
                    hint: "新增类目（如：接待）"
                    onAccepted: if (sheetState.add(text)) clear()
                }
                Rectangle {
                    objectName: "records-cat-add-btn"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42
                    height: 36
                    radius: 10
                    color: Theme.palette.primary
                    opacity: root.busy ? 0.5 : 1
                    AppIcon { anchors.centerIn: parent; name: "add"; size: 20; color: "white" }
                    TapArea {
                        anchors.fill: parent
                        enabled: !root.busy
                        onClicked: if (sheetState.add(addField.text)) addField.clear()
                    }
                }
            }
        }
    }

    AppConfirmDialog {
        id: renameDialog
        property string oldName
        title: "重命名类目"
        okText: "确定"
        destructive: false
        okKey: "records-cat-rename-ok"
        cancelKey: "records-cat-rename-cancel"
        onAnswered: yes => {
            if (yes)
                sheetState.rename(renameDialog.oldName, renameField.text);
        }
        FormTextField {
            id: renameField
            objectName: "records-cat-rename-field"
            width: parent.width
            hint: "新类目名（限 12 字）"
        }
    }

    AppConfirmDialog {
        id: removeDialog
        property string name
        okText: "删除"
        okKey: "records-cat-remove-ok"
        cancelKey: "records-cat-remove-cancel"
        onAnswered: yes => {
            if (yes)
                sheetState.remove(removeDialog.name);
        }
    }
}
