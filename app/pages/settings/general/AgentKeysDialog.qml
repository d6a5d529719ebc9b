pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The agent keys dialog: the keys with their whitelists, a new key (its plain value shown
// once, for copying), the whitelist editor and revocation. The close button or a tap outside
// closes it in any mode; the plain value goes with it.
Item {
    id: root
    objectName: "agent-keys-dialog"
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    readonly property AgentKeysState keys: keysState

    signal closed()

    // A window layer: it takes the focus, Escape closes it, and it goes with its opener.
    property Item opener: null
    Component.onCompleted: WindowLayers.open(root, root.opener)

    function close() {
        root.closed();
        root.destroy();
    }

    z: 960

    AgentKeysState {
        id: keysState
        services: BackupScreens.services
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    Rectangle {
        objectName: "agent-keys-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520)
        height: Math.min(parent.height - 48, body.height + 40)
        level: GlassLevel.G3
        radius: 20

        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.margins: 20
            contentHeight: body.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body
                width: parent.width
                spacing: 12

                Item {
                    width: parent.width
                    height: 30
                    AppIcon { id: robot; name: "smart_toy"; size: 22; color: Theme.palette.primary; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.left: robot.right
                        anchors.leftMargin: 8
                        anchors.right: closeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Agent 接入（Vantor API Key）"
                        color: Theme.palette.ink
                        font: Theme.textFont(16, 800)
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        id: closeButton
                        objectName: "agent-keys-close"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        height: 30
                        radius: 15
                        color: closeArea.pressed ? Theme.palette.faintFill : "transparent"
                        AppIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.palette.inkSecondary }
                        TapArea { id: closeArea; anchors.fill: parent; onClicked: root.close() }
                    }
                }
                Text {
                    width: parent.width
                    text: "Vantor Agent 持 Key 经 /api/agent/ 读写白名单类目任务：\n拉取需求 → 开发 → 标记完成并写交付小结（工作小结栏）。"
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12.5, 400)
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                }

                // ---- list ----
                Column {
                    objectName: "agent-keys-list"
                    visible: keysState.mode === "list"
                    width: parent.width
                    spacing: 10

                    ReportSpinner {
                        visible: keysState.loading
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 24
                    }
                    Text {
                        objectName: "agent-keys-error"
                        visible: !keysState.loading && keysState.error.length > 0
                        width: parent.width
                        textFormat: Text.PlainText
                        text: keysState.error
                        color: Theme.palette.danger
                        font: Theme.textFont(13, 500)
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "agent-keys-empty"
                        visible: !keysState.loading && keysState.error.length === 0 && keysState.keys.length === 0
                        width: parent.width
                        text: "还没有 Agent Key。生成一把，Vantor 里的 Agent 会话即可接单。"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(13, 400)
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: keysState.loading || keysState.error.length > 0 ? [] : keysState.keys
                        AgentKeyTile {
                            id: entry1
                            required property var modelData
                            objectName: "agent-key-tile-" + entry1.modelData.id
                            width: parent ? parent.width : 0
                            name: entry1.modelData.name
                            lastUsed: entry1.modelData.lastUsed
                            categories: entry1.modelData.categories
                            onEditRequested: keysState.startEdit(entry1.modelData.id)
                            onRevokeRequested: {
                                revokeDialog.keyId = entry1.modelData.id;
                                revokeDialog.text = keysState.revokeMessage(entry1.modelData.id);
                                revokeDialog.ask();
                            }
                        }
                    }
                    Row {
                        spacing: 10
                        BkTextButton {
                            objectName: "agent-keys-new"
                            filled: true
                            label: "新建 Key"
                            onTapped: keysState.startCreate()
                        }
                        BkTextButton {
                            objectName: "agent-keys-refresh"
                            label: "刷新"
                            onTapped: keysState.reload()
                        }
                    }
                }

                // ---- create ----
                Column {
                    objectName: "agent-keys-create"
                    visible: keysState.mode === "create"
                    width: parent.width
                    spacing: 10

                    Text { text: "Key 名称"; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 700) }
                    SettingsTextField {
                        objectName: "agent-keys-name"
                        width: parent.width
                        hint: "如：我的 Vantor（1-20 字）"
                        maximumLength: 20
                        text: keysState.name
                        onEdited: (text) => keysState.name = text
                        onVisibleChanged: {
                            if (visible)
                                takeFocus();
                        }
                    }
                    Text {
                        width: parent.width
                        text: "类目白名单（Agent 只能读写这些类目的未完成任务）"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(12, 700)
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: keysState.createOptions
                            ChoiceChip {
                                id: entry2
                                required property var modelData
                                objectName: "agent-keys-cat-" + entry2.modelData.name
                                label: entry2.modelData.name
                                on: entry2.modelData.chosen
                                trailingIcon: entry2.modelData.chosen ? "check" : ""
                                onTapped: keysState.toggleCreateCategory(entry2.modelData.name)
                            }
                        }
                    }
                    Text {
                        objectName: "agent-keys-create-error"
                        visible: keysState.error.length > 0
                        width: parent.width
                        textFormat: Text.PlainText
                        text: keysState.error
                        color: Theme.palette.danger
                        font: Theme.textFont(12.5, 500)
                        wrapMode: Text.Wrap
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 10
                        BkTextButton {
                            objectName: "agent-keys-back"
                            label: "返回"
                            enabled: !keysState.busy
                            onTapped: keysState.backToList()
                        }
                        BkTextButton {
                            objectName: "agent-keys-generate"
                            filled: true
                            label: keysState.busy ? "生成中…" : "生成"
                            enabled: !keysState.busy
                            onTapped: keysState.create()
                        }
                    }
                }

                // ---- plain ----
                Column {
                    objectName: "agent-keys-plain"
                    visible: keysState.mode === "plain"
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        width: parent.width
                        height: plainColumn.height + 24
                        radius: 14
                        color: Theme.withOpacity(Theme.palette.success, 0.09)
                        border.width: 1
                        border.color: Theme.withOpacity(Theme.palette.success, 0.3)
                        Column {
                            id: plainColumn
                            x: 14
                            y: 12
                            width: parent.width - 28
                            spacing: 8
                            Row {
                                spacing: 6
                                AppIcon { name: "check_circle"; size: 18; color: Theme.palette.success; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: "Key 已生成"; color: Theme.palette.success; font: Theme.textFont(14, 800); anchors.verticalCenter: parent.verticalCenter }
                            }
                            Text {
                                width: parent.width
                                text: "⚠️ 明文只显示这一次（服务器只存哈希），请立即复制保存："
                                color: Theme.palette.warning
                                font: Theme.textFont(12.5, 600)
                                wrapMode: Text.Wrap
                            }
                            TextEdit {
                                objectName: "agent-keys-plain-text"
                                width: parent.width
                                text: keysState.plainKey
                                readOnly: true
                                selectByMouse: true
                                color: Theme.palette.ink
                                font: Theme.textFont(14, 700, 0.5)
                                wrapMode: TextEdit.WrapAnywhere
                            }
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 10
                        BkTextButton {
                            objectName: "agent-keys-saved"
                            label: "我已保存，关闭"
                            onTapped: keysState.closePlain()
                        }
                        BkTextButton {
                            objectName: "agent-keys-copy"
                            filled: true
                            label: "复制 Key"
                            onTapped: keysState.copyPlain()
                        }
                    }
                }
            }
        }
    }

    // ---- the whitelist editor ----
    // A layer of its own over the keys while shown: Tab stays inside it and Escape cancels it.
    Item {
        id: editor
        objectName: "agent-keys-editor"
        visible: keysState.editTitle.length > 0
        anchors.fill: parent
        z: 5
        onVisibleChanged: if (visible) WindowLayers.open(editor, root)
        function close() { keysState.cancelEdit(); }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.3)
            MouseArea { anchors.fill: parent; onClicked: keysState.cancelEdit() }
        }
        GlassContainer {
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 400)
            height: editColumn.height + 40
            level: GlassLevel.G3
            radius: 18
            MouseArea { anchors.fill: parent }
            Column {
                id: editColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 12
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: keysState.editTitle
                    color: Theme.palette.ink
                    font: Theme.textFont(15.5, 800)
                    wrapMode: Text.Wrap
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: keysState.editOptions
                        ChoiceChip {
                            id: entry3
                            required property var modelData
                            objectName: "agent-keys-edit-cat-" + entry3.modelData.name
                            label: entry3.modelData.name
                            on: entry3.modelData.chosen
                            trailingIcon: entry3.modelData.chosen ? "check" : ""
                            onTapped: keysState.toggleEditCategory(entry3.modelData.name)
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    spacing: 10
                    BkTextButton { objectName: "agent-keys-edit-cancel"; label: "取消"; onTapped: keysState.cancelEdit() }
                    BkTextButton { objectName: "agent-keys-edit-save"; filled: true; label: "保存"; onTapped: keysState.saveEdit() }
                }
            }
        }
    }

    AppConfirmDialog {
        id: revokeDialog
        objectName: "agent-keys-revoke-dialog"
        property real keyId: 0
        title: "吊销这把 Key？"
        okText: "吊销"
        okKey: "agent-keys-revoke-ok"
        onAnswered: function(yes) { if (yes) keysState.revoke(revokeDialog.keyId); }
    }
}
