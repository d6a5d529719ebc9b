import QtQuick
import Ledra

// The frame of the small settings dialogs: a barrier over the window, a centred frosted card
// with the title, the dialog's content and its actions: a text button that closes it and,
// unless okText is empty, a filled button that submits. While `busy` both actions and the
// barrier are dead, and the filled button shows busyText.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property string title
    property color titleColor: Theme.palette.ink
    property real maxWidth: 360
    property string cancelText: "取消"
    property string okText
    property string busyText: "提交中…"
    property bool busy: false
    property bool okEnabled: true
    property color okColor: Theme.palette.primary
    property string cancelKey: "settings-dialog-cancel"
    property string okKey: "settings-dialog-ok"
    default property alias content: body.data

    signal submitted()

    function close() {
        root.destroy();
    }

    // A window layer while shown: it takes the focus and Escape closes it as a tap on the barrier does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)
    function requestClose() {
        if (!root.busy)
            root.close();
    }

    z: 960

    Rectangle {
        objectName: "settings-dialog-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        DismissBarrier {
            closes: !root.busy
            onDismissed: root.close()
        }
    }

    // Taps on the card do not reach the barrier. (Kept out of the card: an item filling the
    // card's content would make the card's height depend on itself.)
    MouseArea {
        anchors.fill: card
    }

    GlassContainer {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, root.maxWidth + 40)
        level: GlassLevel.G3
        radius: 20
        padding: 20

        Column {
            width: parent.width
            spacing: 12

            Text {
                objectName: "settings-dialog-title"
                visible: root.title.length > 0
                width: parent.width
                textFormat: Text.PlainText
                text: root.title
                color: root.titleColor
                font: Theme.textFont(16.5, 800)
                wrapMode: Text.Wrap
            }
            Column {
                id: body
                width: parent.width
                spacing: 10
            }
            Item { width: 1; height: 2 }
            Row {
                anchors.right: parent.right
                spacing: 10

                Rectangle {
                    objectName: root.cancelKey
                    width: cancelLabel.implicitWidth + 26
                    height: 36
                    radius: 11
                    color: cancelArea.pressed ? Theme.palette.faintFill : "transparent"
                    opacity: root.busy ? 0.45 : 1
                    Text {
                        id: cancelLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.cancelText
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13.5, 600)
                    }
                    TapArea {
                        id: cancelArea
                        anchors.fill: parent
                        enabled: !root.busy
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.close()
                    }
                }
                Rectangle {
                    objectName: root.okKey
                    visible: root.okText.length > 0
                    width: okLabel.implicitWidth + 30
                    height: 36
                    radius: 11
                    color: root.okColor
                    opacity: root.okEnabled && !root.busy ? 1 : 0.45
                    Text {
                        id: okLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.busy ? root.busyText : root.okText
                        color: "white"
                        font: Theme.textFont(13.5, 700)
                    }
                    TapArea {
                        anchors.fill: parent
                        enabled: root.okEnabled && !root.busy
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.submitted()
                    }
                }
            }
        }
    }
}
