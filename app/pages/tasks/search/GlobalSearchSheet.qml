pragma ComponentBehavior: Bound

import QtQuick
import Ledra

// "搜索": one field over the live tasks and the cabinet's files. A tap on a result closes
// the sheet and asks the caller to open the task (openTask) or the file (openFile).
SheetFrame {
    id: root

    property alias search: searchState

    signal openTask(real taskId)
    signal openFile(real attachmentId)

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
            OneLineInput {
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

                FieldHint {
                    input: field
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
                // Rows are pooled and reused as the results change under each keystroke, and
                // only the rows near the view are made; a row is a few plain items with no
                // layers or clips of its own.
                reuseItems: true
                cacheBuffer: 108
                // Each section's label heads its first row: a header declared in this file
                // would not be made by Qt 6.4's ListView.
                delegate: Item {
                    id: entry
                    required property int index
                    required property bool isTask
                    required property real resultId
                    required property string name
                    required property string subtitle
                    required property string status
                    required property string statusLabel
                    required property bool isImage
                    // The tasks' label shows only over a typed query; the cabinet's always.
                    readonly property bool headed: isTask ? index === 0 && !searchState.queryBlank
                                                          : index === searchState.taskCount
                    readonly property color tone: !isTask ? Theme.palette.primary
                        : status === "overdue" ? Theme.palette.danger
                        : status === "done" ? Theme.palette.muted : Theme.palette.primary
                    width: list.width
                    height: row.y + row.height
                    // A row waiting in the pool for reuse keeps its last result: it is hidden.
                    ListView.onPooled: visible = false
                    ListView.onReused: visible = true

                    SearchSectionLabel {
                        id: heading
                        objectName: entry.isTask ? "global-search-section-tasks" : "global-search-section-cabinet"
                        visible: entry.headed
                        label: !entry.headed ? "" : entry.isTask ? "任务" : "文件柜"
                        count: entry.isTask ? searchState.taskCount : searchState.fileCount
                    }

                    // The row under the label: a lead mark (the task's status bar or the
                    // file's tile), the title over a muted second line, the task's status
                    // pill and a chevron, and a hairline below.
                    Item {
                        id: row
                        objectName: entry.isTask ? "global-search-task-" + entry.resultId
                                                 : "global-search-file-" + entry.resultId
                        y: entry.headed ? heading.implicitHeight : 0
                        width: parent.width
                        height: 54

                        Rectangle {
                            x: entry.isTask ? 2 : 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: entry.isTask ? 4 : 26
                            height: entry.isTask ? 30 : 26
                            radius: entry.isTask ? 2 : 7
                            color: entry.isTask ? entry.tone : Theme.withOpacity(Theme.palette.success, 0.14)
                            AppIcon {
                                visible: !entry.isTask
                                anchors.centerIn: parent
                                name: entry.isTask ? "" : entry.isImage ? "image" : "insert_drive_file"
                                size: 16
                                color: Theme.palette.success
                            }
                        }
                        Text {
                            id: titleText
                            x: 34
                            // Centred with the line below as one block, 2 px apart, on a whole
                            // pixel as a centring anchor puts it.
                            y: {
                                const block = height + 2 + subtitleText.height;
                                return parent.height / 2 - (Math.floor(block) % 2 ? (block + 1) / 2 : block / 2);
                            }
                            width: parent.width - x - 8 - (pill.visible ? pill.width + 4 : 0) - chevron.width
                            textFormat: Text.PlainText
                            text: entry.name
                            elide: Text.ElideRight
                            color: Theme.palette.ink
                            font: Theme.textFont(14, entry.isTask ? 600 : 700)
                        }
                        Text {
                            id: subtitleText
                            x: 34
                            y: titleText.y + titleText.height + 2
                            width: titleText.width
                            textFormat: Text.PlainText
                            text: entry.subtitle
                            elide: Text.ElideRight
                            color: Theme.palette.muted
                            font: Theme.textFont(11, 500)
                        }
                        Rectangle {
                            id: pill
                            visible: entry.isTask
                            anchors.right: chevron.left
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: pillText.implicitWidth + 14
                            height: 22
                            radius: 11
                            color: Theme.withOpacity(entry.tone, 0.12)
                            Text {
                                id: pillText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: entry.isTask ? entry.statusLabel : ""
                                color: entry.tone
                                font: Theme.textFont(11, 700)
                            }
                        }
                        AppIcon {
                            id: chevron
                            anchors.right: parent.right
                            // Top-aligned with the pill beside a task, centred alone.
                            y: (parent.height - (pill.visible ? pill.height : height)) / 2
                            name: "chevron_right"
                            size: 18
                            color: Theme.palette.muted
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: Theme.palette.hairline
                        }
                        TapArea {
                            anchors.fill: parent
                            onClicked: {
                                if (entry.isTask)
                                    root.openTask(entry.resultId);
                                else
                                    root.openFile(entry.resultId);
                                root.close();
                            }
                        }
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
