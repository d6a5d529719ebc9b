pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The review sheet of the tasks suggested from a document: loading, the reason it could not be
// read, or the suggestions to edit, tick, date and create. Emits closed() when it is gone;
// nothing is saved unless the create button is used.
Item {
    id: root

    objectName: "doc-extract-sheet"
    property ReportServices services
    readonly property alias form: form
    property string fileName
    property var fileBytes: new ArrayBuffer(0)

    signal closed()

    function close() {
        form.close();
        root.visible = false;
        root.closed();
    }

    anchors.fill: parent
    z: 1000

    DocTaskExtractState {
        id: form
        fileName: root.fileName
        fileBytes: root.fileBytes
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onGenerated: function(count) {
            ReportScreens.announceGeneratedTasks(count);
            root.close();
        }
    }

    ReportModal {
        id: modal
        visible: true
        sheet: true
        maxWidth: 560
        maxHeightFraction: 0.82
        onScrimTapped: root.close()

        DocSheetHeader {
            title: "从文档提取任务"
            closeKey: "doc-extract-close"
            onCloseTapped: root.close()
        }

        // Loading.
        Column {
            objectName: "doc-extract-loading"
            visible: form.loading
            width: parent.width
            topPadding: 28
            bottomPadding: 28
            spacing: 10
            ReportSpinner { anchors.horizontalCenter: parent.horizontalCenter; size: 24 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: form.loadingText
                color: Theme.palette.ink
                font: Theme.textFont(13.5, 600)
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "已配置 AI 时走模型增强，可能需数十秒"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
            }
        }

        // The document could not be read.
        Column {
            visible: !form.loading && form.hasError
            width: parent.width
            topPadding: 28
            bottomPadding: 28
            spacing: 10
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 30; color: Theme.palette.danger }
            Text {
                objectName: "doc-extract-error"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: form.errorText
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13, 500)
                wrapMode: Text.Wrap
            }
        }

        // The suggestions.
        Column {
            visible: !form.loading && !form.hasError
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: 26
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        objectName: "doc-extract-header"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: form.headerText
                        color: Theme.palette.ink
                        font: Theme.textFont(14, 700)
                    }
                    Rectangle {
                        objectName: "doc-extract-badge"
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property color tone: form.usedLlm ? Theme.palette.primary : Theme.palette.semNeutral.fg
                        width: badgeText.implicitWidth + 14; height: 20; radius: 10
                        color: Theme.withOpacity(tone, 0.14)
                        border.width: 1
                        border.color: Theme.withOpacity(tone, 0.4)
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: form.usedLlm ? "AI 增强" : "规则抽取"
                            color: parent.tone
                            font: Theme.textFont(11, 700)
                        }
                    }
                }
                Text {
                    objectName: "doc-extract-selected"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: form.selectedText
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12.5, 600)
                }
            }
            Text {
                objectName: "doc-extract-note"
                visible: form.note.length > 0
                width: parent.width
                textFormat: Text.PlainText
                text: form.note
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "doc-extract-empty"
                visible: form.count === 0
                width: parent.width
                topPadding: 24
                bottomPadding: 24
                horizontalAlignment: Text.AlignHCenter
                text: "未从文档中识别到任务"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13, 500)
            }
            ListView {
                id: rowList
                objectName: "doc-extract-rows"
                visible: form.count > 0
                width: parent.width
                height: contentHeight
                interactive: false
                reuseItems: true
                spacing: 8
                model: form.rows
                delegate: DocSuggestionRow {
                    width: rowList.width
                    form: root.form
                    onPickDeadline: function(row) {
                        root.pickRow = row;
                        picker.model.now = form.now();
                        picker.show(form.deadlineStart(row), false, 1);
                    }
                }
            }
            Item {
                visible: form.count > 0
                width: parent.width
                height: 40
                Text {
                    objectName: "doc-extract-toggle"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: form.toggleText
                    color: Theme.palette.primary
                    font: Theme.textFont(13, 700)
                    TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: form.toggleAll() }
                }
                Rectangle {
                    objectName: "doc-extract-generate"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: form.canGenerate
                    opacity: enabled || form.generating ? 1 : 0.45
                    width: generateRow.implicitWidth + 30; height: 38; radius: 19
                    color: Theme.palette.primary
                    Row {
                        id: generateRow
                        anchors.centerIn: parent
                        spacing: 6
                        ReportSpinner { visible: form.generating; size: 14; tone: "white"; anchors.verticalCenter: parent.verticalCenter }
                        AppIcon { visible: !form.generating; name: "task_alt"; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: form.generateText
                            color: "white"
                            font: Theme.textFont(13.5, 700)
                        }
                    }
                    TapArea { anchors.fill: parent; onClicked: form.generate() }
                }
            }
        }
    }

    property int pickRow: -1

    CalendarCardPicker {
        id: picker
        z: 1100
        onPicked: function(dateTime) { form.pickDeadline(root.pickRow, dateTime); }
    }
}
