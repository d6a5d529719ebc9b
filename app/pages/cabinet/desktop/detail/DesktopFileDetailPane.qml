pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The right pane of the desktop file manager: the selected folder's properties while no file
// is shown, else the file's header card with star and red flag, and its four tabs.
Item {
    id: root

    required property FmFileActions actions

    signal dueDialogRequested(real fileId)

    objectName: "fm-detail-panel"

    DesktopFileDetailState { id: detail }

    component KvRow: Item {
        id: kvRow
        required property var modelData
        width: parent ? parent.width : 0
        height: Math.max(22, valueText.implicitHeight + 4)
        Text {
            width: 62
            textFormat: Text.PlainText
            text: kvRow.modelData.key
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
        }
        Text {
            id: valueText
            x: 70
            width: parent.width - 70
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: kvRow.modelData.value
            color: kvRow.modelData.tone === "danger" ? Theme.palette.danger : Theme.palette.ink
            font: Theme.textFont(12.5, 650)
        }
    }

    // ---- The folder card ----
    Column {
        objectName: "fm-folder-info"
        visible: !detail.showsFile
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10
        Text { text: "属性"; color: Theme.palette.ink; font: Theme.textFont(15, 800) }
        Rectangle {
            width: parent.width
            height: folderBody.implicitHeight + 28
            radius: 14
            color: Theme.palette.glass2Fill
            border.width: 1
            border.color: Theme.palette.glass2Border
            Column {
                id: folderBody
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 8
                Text {
                    objectName: "fm-folder-info-name"
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: detail.folderName
                    color: detail.folderRed ? Theme.palette.danger : Theme.palette.ink
                    font: Theme.textFont(15, 800)
                }
                Repeater {
                    model: detail.folderRows
                    delegate: KvRow {}
                }
            }
        }
        Text {
            text: "右键文件夹或文件查看操作菜单"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
        }
    }

    // ---- The file ----
    Flickable {
        visible: detail.showsFile
        anchors.fill: parent
        contentHeight: fileColumn.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: fileColumn
            x: 14
            y: 14
            width: root.width - 28
            spacing: 12

            Rectangle {
                width: parent.width
                height: headBody.implicitHeight + 28
                radius: 14
                color: Theme.palette.glass2Fill
                border.width: 1
                border.color: Theme.palette.glass2Border
                Column {
                    id: headBody
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    Row {
                        width: parent.width
                        spacing: 10
                        FmTypeBadge { label: detail.typeLabel; fill: detail.typeColor; size: 44 }
                        Column {
                            width: parent.width - 54
                            spacing: 4
                            Text {
                                objectName: "fm-detail-name"
                                width: parent.width
                                wrapMode: Text.WrapAnywhere
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: detail.fileName
                                color: detail.red ? Theme.palette.danger : Theme.palette.ink
                                font: Theme.textFont(14, 800)
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: detail.summaryLine
                                color: Theme.palette.inkSecondary
                                font: Theme.textFont(11.5, 500)
                            }
                        }
                    }
                    Row {
                        spacing: 8
                        FmMiniActionButton {
                            objectName: "fm-detail-star-" + detail.fileId
                            label: detail.star ? "★ 已星标" : "☆ 星标"
                            icon: ""
                            tone: detail.star ? "#F59E0B" : Theme.palette.inkSecondary
                            onTriggered: root.actions.toggleStar(detail.fileId)
                        }
                        FmMiniActionButton {
                            objectName: "fm-detail-red-" + detail.fileId
                            label: detail.red ? "取消标红" : "标红置顶"
                            icon: "flag"
                            tone: detail.red ? Theme.palette.danger : Theme.palette.inkSecondary
                            onTriggered: root.actions.toggleRed(detail.fileId)
                        }
                        // As the file menu's "打开": a recording plays in the player sheet.
                        FmMiniActionButton {
                            objectName: "fm-detail-open-" + detail.fileId
                            label: detail.recording ? "播放" : "打开"
                            icon: detail.recording ? "play_arrow" : "open_in_new"
                            tone: Theme.palette.primary
                            onTriggered: root.actions.openFile(detail.fileId)
                        }
                    }
                }
            }

            Row {
                objectName: "fm-detail-tabs"
                spacing: 16
                Repeater {
                    model: detail.tabs
                    delegate: Item {
                        id: tabItem
                        required property var modelData
                        readonly property bool current: detail.tab === modelData.name
                        objectName: "fm-detail-tab-" + modelData.name
                        width: tabText.implicitWidth
                        height: 28
                        Text {
                            id: tabText
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: tabItem.modelData.label
                            color: tabItem.current ? Theme.palette.primary : Theme.palette.inkSecondary
                            font: Theme.textFont(13, tabItem.current ? 750 : 550)
                        }
                        Rectangle {
                            visible: tabItem.current
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            radius: 1
                            color: Theme.palette.primary
                        }
                        TapArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: detail.tab = tabItem.modelData.name
                        }
                    }
                }
            }

            // 信息
            Rectangle {
                objectName: "fm-detail-info"
                visible: detail.tab === "info"
                width: parent.width
                height: visible ? infoBody.implicitHeight + 28 : 0
                radius: 14
                color: Theme.palette.glass2Fill
                border.width: 1
                border.color: Theme.palette.glass2Border
                Column {
                    id: infoBody
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 8
                    Repeater {
                        model: detail.infoRows
                        delegate: KvRow {}
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.palette.hairline }
                    Flow {
                        width: parent.width
                        spacing: 8
                        FmMiniActionButton {
                            objectName: "fm-due-set"
                            label: detail.hasDue ? "修改期限" : "设置期限"
                            icon: "alarm"
                            tone: Theme.palette.primary
                            onTriggered: root.dueDialogRequested(detail.fileId)
                        }
                        FmMiniActionButton {
                            objectName: "fm-due-clear"
                            visible: detail.hasDue
                            label: "清除"
                            icon: "close"
                            tone: Theme.palette.warning
                            onTriggered: root.actions.clearDueDate(detail.fileId)
                        }
                        FmMiniActionButton {
                            objectName: "fm-due-done"
                            visible: detail.hasDue
                            label: detail.done ? "撤销办结" : "办结"
                            icon: "check"
                            tone: Theme.palette.success
                            onTriggered: root.actions.setDone(detail.fileId, !detail.done)
                        }
                    }
                }
            }

            // 索引
            Column {
                objectName: "fm-detail-index"
                visible: detail.tab === "indexed"
                width: parent.width
                spacing: 10
                Rectangle {
                    width: pillText.implicitWidth + 16
                    height: 22
                    radius: 11
                    color: Theme.withOpacity(Theme.palette.primary, 0.12)
                    Text { id: pillText; anchors.centerIn: parent; text: "模板：通用 · 待二棒"; color: Theme.palette.primary; font: Theme.textFont(11, 700) }
                }
                KvRow { modelData: ({ key: "备注", value: "—", tone: "" }) }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "索引模板挂载与字段录入为二棒能力：届时按目录模板显示字段名值对（文本/日期/数字/下拉），日期字段可带 ⏰ 到期提醒。"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(11.5, 500)
                }
            }

            // 摘要
            Column {
                objectName: "fm-detail-summary"
                visible: detail.tab === "summary"
                width: parent.width
                spacing: 8
                Text { text: "暂无摘要"; color: Theme.palette.ink; font: Theme.textFont(13, 700) }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "OCR / 文档解析自动生成为二棒能力，接入后此处展示附件摘要文本。"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(11.5, 500)
                }
            }

            // 历史
            Column {
                objectName: "fm-detail-history"
                visible: detail.tab === "history"
                width: parent.width
                spacing: 12
                Repeater {
                    model: detail.historyRows
                    delegate: Row {
                        id: entry
                        required property var modelData
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: 5
                            color: entry.modelData.live ? Theme.palette.primary : Theme.withOpacity(Theme.palette.inkTertiary, 0.5)
                            border.width: entry.modelData.live ? 3 : 0
                            border.color: Theme.withOpacity(Theme.palette.primary, 0.25)
                        }
                        Column {
                            Text {
                                textFormat: Text.PlainText
                                text: entry.modelData.title
                                color: entry.modelData.live ? Theme.palette.primary : Theme.palette.ink
                                font: Theme.textFont(12.5, entry.modelData.live ? 800 : 650)
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: entry.modelData.detail
                                color: Theme.palette.inkSecondary
                                font: Theme.textFont(11.5, 500)
                            }
                        }
                    }
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "注：数据层暂无逐次打开日志，历史按 添加时间 / 最后打开 / 打开次数 组合呈现；逐次记录为二棒能力。"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(11, 500)
                }
            }
        }
    }
}
