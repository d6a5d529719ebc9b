import QtQuick
import Ledra

// The sheet "多端同步": the phase, the account, the last push, the real-time channel and the
// upload queue, and "立即同步"; a guest is offered to sign in instead. A sheet at the bottom
// of the window; a tap outside closes it.
Item {
    id: root
    objectName: "sync-status-sheet"
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    readonly property SyncStatusSheetState sync: sheet

    // A window layer: it takes the focus, Escape closes it, and it goes with its opener.
    property Item opener: null
    Component.onCompleted: WindowLayers.open(root, root.opener)

    function close() {
        root.destroy();
    }

    z: 960

    SyncStatusSheetState {
        id: sheet
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onCloseRequested: root.close()
    }

    Rectangle {
        objectName: "sync-sheet-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        id: card
        width: Math.min(root.width - 24, 520)
        height: column.height + 36
        x: (root.width - width) / 2
        y: Math.max(12, root.height - height - 12)
        level: GlassLevel.G3
        radius: 24

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 4

            Item {
                width: parent.width
                height: 34
                AppIcon { id: syncIcon; name: "sync"; size: 21; color: Theme.palette.primary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.left: syncIcon.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "多端同步"
                    color: Theme.palette.ink
                    font: Theme.textFont(16.5, 800)
                }
                Rectangle {
                    id: pill
                    objectName: "sync-phase-pill"
                    readonly property color tone: sheet.phaseTone === "warning" ? Theme.palette.warning
                        : sheet.phaseTone === "accent" ? Theme.palette.primary
                        : sheet.phaseTone === "success" ? Theme.palette.success : Theme.palette.muted
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillRow.implicitWidth + 18
                    height: 26
                    radius: 13
                    color: Theme.withOpacity(tone, 0.12)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle { width: 7; height: 7; radius: 3.5; color: pill.tone; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            objectName: "sync-phase-text"
                            textFormat: Text.PlainText
                            text: sheet.phaseText
                            color: pill.tone
                            font: Theme.textFont(12, 700)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
            Text {
                objectName: "sync-badge-text"
                // Only when it says more than the pill (the time of the last sync).
                visible: sheet.badgeText !== sheet.phaseText
                x: 29
                textFormat: Text.PlainText
                text: sheet.badgeText
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
            }
            Item { width: 1; height: 6 }
            BkInfoRow {
                objectName: "sync-row-account"
                width: parent.width
                label: "当前账号"
                value: sheet.accountText
            }
            BkInfoRow {
                objectName: "sync-row-last"
                width: parent.width
                label: "上次同步"
                value: sheet.lastPushText
            }
            BkInfoRow {
                objectName: "sync-row-channel"
                width: parent.width
                label: "实时通道"
                value: sheet.channelText
                valueColor: sheet.accountMode && sheet.channelConnected ? Theme.palette.success : Theme.palette.muted
                last: !sheet.accountMode
            }
            Item {
                objectName: "sync-row-upload"
                visible: sheet.accountMode
                width: parent.width
                height: 44 + (sheet.uploading ? 6 : 0)
                AppIcon {
                    id: uploadIcon
                    x: 14
                    y: 12
                    name: "cloud_upload"
                    size: 18
                    color: sheet.uploading ? Theme.palette.primary : Theme.palette.muted
                }
                Text {
                    anchors.left: uploadIcon.right
                    anchors.leftMargin: 8
                    y: 13
                    text: "附件上传"
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(13, 500)
                }
                Text {
                    objectName: "sync-upload-summary"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 13
                    textFormat: Text.PlainText
                    text: sheet.uploadText
                    color: Theme.palette.ink
                    font: Theme.textFont(13, 600)
                }
                Rectangle {
                    visible: sheet.uploading
                    x: 14
                    y: 40
                    width: parent.width - 28
                    height: 4
                    radius: 2
                    color: Theme.palette.faintFill
                    Rectangle {
                        width: parent.width * sheet.uploadFraction
                        height: parent.height
                        radius: 2
                        color: Theme.palette.primary
                    }
                }
            }
            Text {
                objectName: "sync-skipped-notice"
                visible: sheet.skippedNotice.length > 0
                x: 14
                width: parent.width - 28
                textFormat: Text.PlainText
                text: sheet.skippedNotice
                color: Theme.palette.warning
                font: Theme.textFont(12, 600)
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "sync-note"
                visible: sheet.accountMode
                x: 14
                width: parent.width - 28
                text: "实时同步已开启：修改秒级到达，流量极小"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 400)
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            Rectangle {
                objectName: sheet.accountMode ? "sync-now-button" : "sync-sign-in-button"
                width: parent.width
                height: 46
                radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: sheet.accountMode ? Theme.palette.accentGradientStart : Theme.palette.faintFill }
                    GradientStop { position: 1; color: sheet.accountMode ? Theme.palette.accentGradientEnd : Theme.palette.faintFill }
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    ReportSpinner { visible: sheet.syncing; size: 18; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        visible: !sheet.syncing
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: sheet.accountMode ? "立即同步" : "去登录，开启多端同步"
                        color: sheet.accountMode ? "white" : Theme.palette.primary
                        font: Theme.textFont(14.5, 700)
                    }
                }
                TapArea {
                    anchors.fill: parent
                    enabled: !sheet.syncing
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (sheet.accountMode)
                            sheet.syncNow();
                        else
                            sheet.goSignIn();
                    }
                }
            }
        }
    }
}
