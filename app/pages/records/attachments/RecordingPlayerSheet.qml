import QtQuick
import Ledra

// The player sheet of one stored recording: it starts playing when it opens, shows the
// position and length with a slider, jumps by ±15 and ±30 seconds, pauses and resumes, and
// stops playback when it goes. Open it with RecordSheets.showRecordingPlayerSheet(item, name,
// path). The logic lives in RecordingPlayerSheetState.
Item {
    id: root

    property string name
    property string path
    property bool gone: false

    signal closed()

    function close() {
        if (root.gone)
            return;
        root.gone = true;
        player.dispose();
        root.visible = false;
        root.closed();
    }

    objectName: "player-sheet-layer"
    z: 900

    RecordingPlayerSheetState {
        id: player
        name: root.name
        path: root.path
        toast: AppToast
    }

    Component.onCompleted: player.start()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "m23-player-sheet"
        width: Math.min(root.width, 560)
        // The bottom corners lie below the window's edge: only the top ones show round.
        height: body.implicitHeight + 40 + radius
        x: (root.width - width) / 2
        y: root.height - height + radius
        radius: 18
        // Opaque, as every sheet without blur: the page's text must not show through it.
        color: Qt.rgba(Theme.palette.glass3Fill.r, Theme.palette.glass3Fill.g, Theme.palette.glass3Fill.b, 1)
        border.width: 1
        border.color: Theme.palette.glass3Border

        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: body
            x: 20
            y: 10
            width: panel.width - 40
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Theme.withOpacity(Theme.palette.inkTertiary, 0.5)
            }

            Row {
                width: parent.width
                spacing: 8
                AppIcon {
                    id: waveIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: "graphic_eq"
                    size: 20
                    color: Theme.palette.primary
                }
                Text {
                    objectName: "m23-name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - waveIcon.width - localNote.implicitWidth - 2 * parent.spacing
                    textFormat: Text.PlainText
                    text: player.name
                    color: Theme.palette.ink
                    font: Theme.textFont(14, 700)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: localNote
                    anchors.verticalCenter: parent.verticalCenter
                    text: "仅本地播放"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(11, 500)
                }
            }

            Text {
                objectName: "m23-unsupported"
                visible: !player.supported
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "当前平台不支持录音播放"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13, 500)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "m23-error"
                visible: player.supported && player.error.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: player.error
                color: Theme.palette.warning
                font: Theme.textFont(13, 500)
                wrapMode: Text.Wrap
            }

            Column {
                visible: player.supported && player.error.length === 0
                width: parent.width
                spacing: 12

                Row {
                    width: parent.width
                    spacing: 10
                    Text {
                        id: posText
                        objectName: "m23-pos"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: player.positionText
                        color: Theme.palette.inkSecondary
                        font: Theme.figureFont(12, 600)
                    }
                    RecordingPlayerSlider {
                        objectName: "m23-slider"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - posText.width - totalText.width - 2 * parent.spacing
                        value: player.sliderValue
                        onMoved: fraction => player.seekTo(fraction)
                    }
                    Text {
                        id: totalText
                        objectName: "m23-total"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: player.durationText
                        color: Theme.palette.inkSecondary
                        font: Theme.figureFont(12, 600)
                    }
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10

                    RecordingPlayerJump {
                        objectName: "m23-back30"
                        anchors.verticalCenter: parent.verticalCenter
                        label: "-30s"
                        onTapped: player.seekBy(-30)
                    }
                    RecordingPlayerJump {
                        objectName: "m23-back15"
                        anchors.verticalCenter: parent.verticalCenter
                        label: "-15s"
                        onTapped: player.seekBy(-15)
                    }
                    Item {
                        objectName: "m23-toggle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 46
                        height: 46
                        GradientDisc {
                            anchors.fill: parent
                            from: Theme.palette.accentGradientStart
                            to: Theme.palette.accentGradientEnd
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            name: player.playing ? "pause" : "play_arrow"
                            size: 26
                            color: "white"
                        }
                        TapArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: player.toggle()
                        }
                    }
                    RecordingPlayerJump {
                        objectName: "m23-fwd15"
                        anchors.verticalCenter: parent.verticalCenter
                        label: "+15s"
                        onTapped: player.seekBy(15)
                    }
                    RecordingPlayerJump {
                        objectName: "m23-fwd30"
                        anchors.verticalCenter: parent.verticalCenter
                        label: "+30s"
                        onTapped: player.seekBy(30)
                    }
                }
            }
        }
    }
}
