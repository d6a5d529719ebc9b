pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The move dialog: every folder as a choosable row (all levels open); moving a folder, the
// folder and its subtree are dimmed and refuse a tap. "确认移动" closes, then moves.
FmDialogFrame {
    id: root

    required property FmFileActions actions

    function openForFile(fileId, name) {
        move.startForFile(fileId, name);
        visible = true;
    }

    function openForFolder(folderId, name) {
        move.startForFolder(folderId, name);
        visible = true;
    }

    objectName: "fm-move-dialog"
    title: move.title
    cardWidth: 360

    FmMoveDialogState {
        id: move
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
    }

    Text {
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: move.line
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12, 500)
    }
    ListView {
        id: targets
        objectName: "fm-move-list"
        width: parent.width
        height: Math.min(Math.max(contentHeight, 34), 300)
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: move.targets
        delegate: Rectangle {
            id: target
            required property string folderId
            required property string name
            required property int depth
            required property string glyph
            required property bool blocked
            readonly property bool chosen: move.chosen === folderId
            // Deeper than the list can show, rows keep the deepest indent that leaves the name room.
            readonly property real indent: Math.min(depth * 14, Math.max(0, width - 160))
            objectName: "fm-move-node-" + folderId
            width: targets.width
            height: 34
            radius: 8
            opacity: blocked ? 0.38 : 1
            color: chosen ? Theme.withOpacity(Theme.palette.primary, 0.13) : "transparent"
            Row {
                x: target.indent + 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: target.chosen ? "radio_button_checked" : "radio_button_unchecked"
                    size: 16
                    color: target.chosen ? Theme.palette.primary : Theme.palette.inkTertiary
                }
                Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: target.glyph; font: Theme.textFont(13, 400) }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: targets.width - target.indent - 70
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: target.name
                    color: Theme.palette.ink
                    font: Theme.textFont(13, target.chosen ? 700 : 500)
                }
            }
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: move.tap(target.folderId)
            }
        }
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        FmDialogButton {
            objectName: "fm-move-cancel"
            text: "取消"
            onClicked: root.visible = false
        }
        FmDialogButton {
            objectName: "fm-move-ok"
            text: "确认移动"
            filled: true
            enabled: move.canConfirm
            onClicked: {
                root.visible = false;
                if (move.movingFolder)
                    root.actions.moveFolder(move.folderId, move.chosen);
                else
                    root.actions.moveFile(move.fileId, move.chosen);
            }
        }
    }
}
