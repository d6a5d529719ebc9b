import QtQuick
import Ledra

// The record sheet: records one voice clip and keeps it on this device only. Opened for a
// meeting record ("录会议") the clip is attached to it; otherwise it becomes a loose file of
// the library. Open it with RecordSheets.showRecordSheet(item, { moduleItemId }); closed()
// comes when it goes, and `stored` says whether a recording was stored. The logic lives in
// RecordSheetState.
Item {
    id: root

    property real moduleItemId: 0
    readonly property bool stored: record.stored
    property bool gone: false

    signal closed()

    // Closes the sheet; while recording, the recorder is told to discard the clip.
    function close() {
        if (root.gone)
            return;
        root.gone = true;
        record.dispose();
        root.visible = false;
        root.closed();
    }

    objectName: "record-sheet-layer"
    z: 900

    RecordSheetState {
        id: record
        moduleItemId: root.moduleItemId
        toast: AppToast
        onCloseRequested: root.close()
    }

    Rectangle {
        objectName: "record-sheet-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    GlassContainer {
        id: panel
        level: GlassLevel.G3
        radius: 26
        padding: 22
        width: Math.min(root.width - 24, 440)
        x: (root.width - width) / 2
        y: root.height - height - 12
        implicitHeight: body.implicitHeight + topPadding + bottomPadding

        MouseArea {
            anchors.fill: parent
            z: -1
        }

        Column {
            id: body
            width: panel.width - panel.leftPadding - panel.rightPadding
            spacing: 6

            Text {
                objectName: "record-sheet"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: record.title
                color: Theme.palette.ink
                font: Theme.textFont(18, 800)
            }
            Text {
                objectName: "record-sheet-subtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: record.subtitle
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
                wrapMode: Text.Wrap
            }

            Item {
                width: parent.width
                height: 170

                // Idle: the microphone button.
                Column {
                    visible: record.phase === RecordSheetState.Idle
                    anchors.centerIn: parent
                    spacing: 12

                    Item {
                        objectName: "record-start"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 76
                        height: 76
                        GradientDisc {
                            anchors.fill: parent
                            from: "#FF3FC973"
                            to: "#FF1E9E4C"
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            name: "mic"
                            size: 34
                            color: "white"
                        }
                        TapArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: record.start()
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "点按开始录音"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(12.5, 600)
                    }
                }

                // Recording: the counted time and the stop pill.
                Column {
                    visible: record.phase === RecordSheetState.Recording
                    anchors.centerIn: parent
                    spacing: 18

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: 5
                            color: Theme.palette.danger
                        }
                        Text {
                            objectName: "record-timer"
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: record.timerText
                            color: Theme.palette.ink
                            font: Theme.figureFont(40, 700)
                        }
                    }
                    Rectangle {
                        objectName: "record-stop"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: stopRow.implicitWidth + 36
                        height: 42
                        radius: 21
                        color: Theme.palette.danger
                        Row {
                            id: stopRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "stop"
                                size: 18
                                color: "white"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "停止并保存"
                                color: "white"
                                font: Theme.textFont(13.5, 700)
                            }
                        }
                        TapArea {
                            anchors.fill: parent
                            enabled: record.phase === RecordSheetState.Recording
                            cursorShape: Qt.PointingHandCursor
                            onClicked: record.stop()
                        }
                    }
                }

                // Saving.
                ShareSpinner {
                    objectName: "record-saving"
                    visible: record.phase === RecordSheetState.Saving
                    anchors.centerIn: parent
                    size: 26
                }
            }

            Text {
                objectName: "record-cancel"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 32
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: record.cancelText
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13, 600)
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.PointingHandCursor
                    onClicked: record.cancel()
                }
            }
        }
    }
}
