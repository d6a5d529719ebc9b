pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The panel shared by the category and the department management sheets: title, line, one
// row per name with rename and delete, and the add row. Keys start with `keyPrefix`.
Item {
    id: root

    property NameListSheetState sheetState
    property string title
    property string line
    property string keyPrefix
    property string addHint
    property string renameTitle
    property string renameHint
    property bool showDots: false
    property string emptyNote
    property string emptyKey
    property string guardNote
    property string guardKey

    readonly property var names: sheetState ? sheetState.names : []
    readonly property bool busy: sheetState ? sheetState.busy : false

    signal closed()

    // A window layer while shown: it takes the focus and Escape closes it as its close control does.
    onVisibleChanged: if (visible) WindowLayers.open(root)
    Component.onCompleted: if (visible) WindowLayers.open(root)

    anchors.fill: parent
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.closed() }
    }

    GlassContainer {
        level: GlassLevel.G3
        radius: 22
        padding: 18
        width: Math.min(520, root.width)
        x: (root.width - width) / 2
        y: root.height - height

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: 26
                Text { textFormat: Text.PlainText; text: root.title; color: Theme.palette.ink; font: Theme.textFont(16, 800) }
                AppIcon {
                    anchors.right: parent.right
                    name: "close"; size: 20; color: Theme.palette.inkSecondary
                    TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: root.closed() }
                }
            }
            Text { width: parent.width; textFormat: Text.PlainText; text: root.line; color: Theme.palette.inkTertiary; font: Theme.textFont(11.5, 500); wrapMode: Text.Wrap }

            Text {
                objectName: root.emptyKey
                visible: root.emptyNote.length > 0 && root.names.length === 0
                textFormat: Text.PlainText
                text: root.emptyNote
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
            }

            Flickable {
                width: parent.width
                height: Math.min(rows.implicitHeight, Math.max(120, root.height * 0.45))
                contentHeight: rows.implicitHeight
                clip: true
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: root.names
                        Item {
                            id: row
                            required property string modelData
                            objectName: root.keyPrefix + "-row-" + row.modelData
                            width: rows.width
                            height: 40
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Rectangle {
                                    visible: root.showDots
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 8; height: 8; radius: 4
                                    color: Theme.category(row.modelData).color
                                }
                                Text {
                                    width: rows.width - 90
                                    textFormat: Text.PlainText
                                    text: row.modelData
                                    elide: Text.ElideRight
                                    color: Theme.palette.ink
                                    font: Theme.textFont(13.5, 500)
                                }
                            }
                            AppIcon {
                                objectName: root.keyPrefix + "-rename-" + row.modelData
                                visible: !root.busy
                                anchors.right: deleteIcon.left; anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: "edit"; size: 18; color: Theme.palette.inkSecondary
                                TapArea {
                                    anchors.fill: parent; anchors.margins: -6
                                    onClicked: { renameDialog.oldName = row.modelData; renameField.text = row.modelData; renameDialog.ask(); renameField.takeFocus(); }
                                }
                            }
                            AppIcon {
                                id: deleteIcon
                                objectName: root.keyPrefix + "-del-" + row.modelData
                                readonly property bool active: !root.busy && root.sheetState.canDelete(row.modelData)
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                name: "delete_outline"; size: 18
                                color: Theme.colorScheme.error
                                opacity: active ? 1 : 0.3
                                TapArea {
                                    anchors.fill: parent; anchors.margins: -6
                                    enabled: deleteIcon.active
                                    onClicked: root.sheetState.askRemove(row.modelData)
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: root.guardKey
                visible: root.guardNote.length > 0 && root.names.length <= 1
                textFormat: Text.PlainText
                text: root.guardNote
                color: Theme.palette.warning
                font: Theme.textFont(11.5, 600)
            }

            Row {
                width: parent.width
                spacing: 8
                FormTextField {
                    id: addField
                    objectName: root.keyPrefix + "-add-field"
                    width: parent.width - 50
                    hint: root.addHint
                    onAccepted: if (root.sheetState.add(text)) clear()
                }
                Rectangle {
                    objectName: root.keyPrefix + "-add-btn"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42; height: 36; radius: 10
                    color: Theme.palette.primary
                    AppIcon { anchors.centerIn: parent; name: "add"; size: 20; color: "white" }
                    TapArea { anchors.fill: parent; onClicked: if (root.sheetState.add(addField.text)) addField.clear() }
                }
            }
        }
    }

    AppConfirmDialog {
        id: renameDialog
        property string oldName
        title: root.renameTitle
        okText: "确定"
        destructive: false
        okKey: root.keyPrefix + "-rename-ok"
        onAnswered: function(yes) { if (yes) root.sheetState.rename(oldName, renameField.text); }
        FormTextField { id: renameField; objectName: root.keyPrefix + "-rename-field"; width: parent.width; hint: root.renameHint }
    }

    AppConfirmDialog {
        id: removeDialog
        property string name
        okText: "删除"
        okKey: root.keyPrefix + "-remove-ok"
        onAnswered: function(yes) { if (yes) root.sheetState.remove(name); }
    }

    Connections {
        target: root.sheetState
        function onRemovalQuestion(name, title, text) {
            removeDialog.name = name;
            removeDialog.title = title;
            removeDialog.text = text;
            removeDialog.ask();
        }
    }
}
