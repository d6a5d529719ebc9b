pragma ComponentBehavior: Bound

import QtQuick
import Ledra

// "搜索": one field over the live tasks and the cabinet's files. A tap on a result closes
// the sheet and asks the caller to open the task (openTask) or the file (openFile).
SheetFrame {
    id: root

    property alias search: searchState

    signal openTask(int taskId)
    signal openFile(int attachmentId)

    maxWidth: 560
    narrowMaxWidth: 720
    maxHeightFraction: 0.72
    barrierOpacity: 0.3

    TaskSearchState {
        id: searchState
    }

    Column {
        id: body
        width: parent.width
        spacing: 10

        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                width: 30
                height: 30
                radius: 8
                color: Theme.withOpacity(Theme.palette.primary, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: "search"
                    size: 18
                    color: Theme.palette.primary
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 38 - countText.width - 8
                text: "搜索"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            Text {
                id: countText
                objectName: "global-search-count"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: searchState.resultCount + " 项"
                color: Theme.palette.muted
                font: Theme.textFont(12, 500)
            }
        }

        Rectangle {
            width: parent.width
            height: 40
            radius: 20
            color: "transparent"
            border.width: 1
            border.color: field.activeFocus ? Theme.palette.primary : Theme.palette.hairline

            AppIcon {
                id: fieldIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: Theme.palette.muted
            }
            TextInput {
                id: field
                objectName: "global-search-field"
                anchors.left: fieldIcon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                focus: true
                clip: true
                color: Theme.palette.ink
                font: Theme.textFont(14, 500)
                onTextChanged: searchState.query = text
                Component.onCompleted: forceActiveFocus()

                Text {
                    visible: field.text.length === 0
                    text: "搜任务 / 文件名 / 标签…"
                    color: Theme.palette.muted
                    font: field.font
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(80, Math.min(list.contentHeight, root.height * 0.72 - 170))

            Column {
                objectName: "global-search-empty"
                visible: searchState.resultCount === 0
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "search_off"
                    size: 28
                    color: Theme.palette.muted
                }
                Text {
                    textFormat: Text.PlainText
                    text: searchState.emptyText
                    color: Theme.palette.muted
                    font: Theme.textFont(13, 500)
                }
            }

            ListView {
                id: list
                objectName: "global-search-results"
                anchors.fill: parent
                clip: true
                visible: searchState.resultCount > 0
                model: searchState.results
                // Each section's label heads its first row: a header declared in this file
                // would not be made by Qt 6.4's ListView.
                delegate: Column {
                    id: entry
                    required property int index
                    required property bool isTask
                    required property int resultId
                    required property string name
                    required property string subtitle
                    required property string status
                    required property string statusLabel
                    required property bool isImage
                    width: list.width

                    SearchSectionLabel {
                        objectName: "global-search-section-tasks"
                        visible: entry.isTask && entry.index === 0 && !searchState.queryBlank
                        height: visible ? implicitHeight : 0
                        label: "任务"
                        count: searchState.taskCount
                    }

                    SearchSectionLabel {
                        objectName: "global-search-section-cabinet"
                        visible: !entry.isTask && entry.index === searchState.taskCount
                        height: visible ? implicitHeight : 0
                        label: "文件柜"
                        count: searchState.fileCount
                    }

                    SearchResultRow {
                        objectName: entry.isTask ? "global-search-task-" + entry.resultId
                                                 : "global-search-file-" + entry.resultId
                        width: list.width
                        title: entry.name
                        subtitle: entry.subtitle
                        bold: !entry.isTask
                        onTapped: {
                            if (entry.isTask)
                                root.openTask(entry.resultId);
                            else
                                root.openFile(entry.resultId);
                            root.close();
                        }

                        Rectangle {
                            visible: entry.isTask
                            anchors.verticalCenter: parent.verticalCenter
                            x: 2
                            width: 4
                            height: 30
                            radius: 2
                            color: !entry.isTask ? "transparent"
                                 : entry.status === "overdue" ? Theme.palette.danger
                                 : entry.status === "done" ? Theme.palette.muted : Theme.palette.primary
                        }
                        Rectangle {
                            visible: !entry.isTask
                            anchors.verticalCenter: parent.verticalCenter
                            width: 26
                            height: 26
                            radius: 7
                            color: Theme.withOpacity(Theme.palette.success, 0.14)
                            AppIcon {
                                anchors.centerIn: parent
                                name: !entry.isTask && entry.isImage ? "image" : "insert_drive_file"
                                size: 16
                                color: Theme.palette.success
                            }
                        }

                        trailing: [
                            Rectangle {
                                visible: entry.isTask
                                readonly property color tone: !entry.isTask ? Theme.palette.primary
                                    : entry.status === "overdue" ? Theme.palette.danger
                                    : entry.status === "done" ? Theme.palette.muted : Theme.palette.primary
                                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                width: pillText.implicitWidth + 14
                                height: 22
                                radius: 11
                                color: Theme.withOpacity(tone, 0.12)
                                Text {
                                    id: pillText
                                    anchors.centerIn: parent
                                    textFormat: Text.PlainText
                                    text: entry.isTask ? entry.statusLabel : ""
                                    color: parent.tone
                                    font: Theme.textFont(11, 700)
                                }
                            },
                            AppIcon {
                                name: "chevron_right"
                                size: 18
                                color: Theme.palette.muted
                            }
                        ]
                    }
                }
            }
        }

        Text {
            visible: searchState.resultCount > 0
            anchors.horizontalCenter: parent.horizontalCenter
            text: "点击条目查看详情"
            color: Theme.palette.muted
            font: Theme.textFont(11, 500)
        }
    }
}
