pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The bulk cleanup: choose categories and a deadline scope, see the count, then type "清空"
// to move the matching tasks to the recycle bin. A tap outside closes it (not while busy).
Item {
    id: root
    objectName: "data-cleanup-dialog"
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    readonly property DataCleanupState cleanup: cleanupState

    // A window layer: it takes the focus, Escape closes it, and it goes with its opener.
    property Item opener: null
    Component.onCompleted: WindowLayers.open(root, root.opener)

    function close() {
        root.destroy();
    }

    z: 960

    DataCleanupState {
        id: cleanupState
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onCloseRequested: root.close()
    }

    Rectangle {
        objectName: "data-cleanup-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (!cleanupState.busy)
                    root.close();
            }
        }
    }

    GlassContainer {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        height: column.height + 40
        level: GlassLevel.G3
        radius: 20

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12

            Text {
                objectName: "data-cleanup-title"
                textFormat: Text.PlainText
                text: cleanupState.confirmStep ? "二次确认" : "清空任务数据"
                color: cleanupState.confirmStep ? Theme.palette.danger : Theme.palette.ink
                font: Theme.textFont(16.5, 800)
            }

            // ---- step 1: choose ----
            Column {
                visible: !cleanupState.confirmStep
                width: parent.width
                spacing: 10
                Text { text: "勾选要清空的类目"; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 700) }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: cleanupState.categories
                        ChoiceChip {
                            id: entry1
                            required property var modelData
                            objectName: "data-cleanup-cat-" + entry1.modelData.name
                            label: entry1.modelData.name
                            on: entry1.modelData.selected
                            trailingIcon: entry1.modelData.selected ? "check" : ""
                            onTapped: cleanupState.toggleCategory(entry1.modelData.name)
                        }
                    }
                }
                Text { text: "时间范围（按截止日期）"; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 700) }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: cleanupState.scopes
                        ChoiceChip {
                            id: entry2
                            required property var modelData
                            required property int index
                            objectName: "data-cleanup-scope-" + entry2.index
                            label: entry2.modelData.label
                            on: entry2.modelData.selected
                            onTapped: cleanupState.chooseScope(entry2.index)
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: countLine.implicitHeight + 20
                    radius: 12
                    color: cleanupState.count > 0 ? Theme.withOpacity(Theme.palette.danger, 0.09) : Theme.palette.faintFill
                    Text {
                        id: countLine
                        objectName: "data-cleanup-count"
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: cleanupState.countText
                        color: cleanupState.count > 0 ? Theme.palette.danger : Theme.palette.inkSecondary
                        font: Theme.textFont(12.5, 600)
                        wrapMode: Text.Wrap
                    }
                }
            }

            // ---- step 2: confirm ----
            Column {
                visible: cleanupState.confirmStep
                width: parent.width
                spacing: 10
                Text {
                    objectName: "data-cleanup-confirm-text"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: cleanupState.confirmMessage
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(13, 400)
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                }
                SettingsTextField {
                    objectName: "data-cleanup-confirm-field"
                    width: parent.width
                    hint: "输入「清空」确认执行"
                    text: cleanupState.confirmText
                    onEdited: (text) => cleanupState.confirmText = text
                    onVisibleChanged: {
                        if (visible)
                            takeFocus();
                    }
                }
            }

            Item { width: 1; height: 2 }
            Row {
                anchors.right: parent.right
                spacing: 10
                BkTextButton {
                    objectName: cleanupState.confirmStep ? "data-cleanup-back" : "data-cleanup-cancel"
                    label: cleanupState.confirmStep ? "上一步" : "取消"
                    enabled: !cleanupState.busy
                    onTapped: {
                        if (cleanupState.confirmStep)
                            cleanupState.back();
                        else
                            root.close();
                    }
                }
                BkTextButton {
                    objectName: cleanupState.confirmStep ? "data-cleanup-execute" : "data-cleanup-next"
                    filled: true
                    tone: Theme.palette.danger
                    label: cleanupState.confirmStep ? (cleanupState.busy ? "清空中…" : "确认清空") : "清空"
                    enabled: cleanupState.confirmStep ? cleanupState.executeEnabled : cleanupState.count > 0
                    onTapped: {
                        if (cleanupState.confirmStep)
                            cleanupState.execute();
                        else
                            cleanupState.next();
                    }
                }
            }
        }
    }
}
