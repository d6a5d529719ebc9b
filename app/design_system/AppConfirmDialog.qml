import QtQuick
import Ledra

// A modal confirmation over the whole window: a title, one line, a cancelling text button
// and a confirming filled button (the theme's error colour when destructive). A tap on the
// scrim counts as cancelling and goes no further, in any window. Call ask(); the answer comes
// as answered(bool).
Item {
    id: root

    property string title
    property string text
    property string cancelText: "取消"
    property string okText: "确定"
    property bool destructive: true
    property string cancelKey: "confirm-cancel"
    property string okKey: "confirm-ok"
    property real titleSize: 15
    property real textSize: 12.5
    // Extra content between the line and the buttons (a text field, chips).
    default property alias extra: extraArea.data
    readonly property bool shown: visible

    signal answered(bool yes)

    function ask() { visible = true; }
    function answer(yes) {
        if (!visible)
            return;
        visible = false;
        answered(yes);
    }

    // A window layer while shown: it takes the focus and Escape closes it as "取消" does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)
    function requestClose() { root.answer(false); }

    anchors.fill: parent
    visible: false
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.45)
        DismissBarrier { modal: true; onDismissed: root.answer(false) }
    }

    GlassContainer {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        level: GlassLevel.G3
        radius: 18
        padding: 18

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 10

            Text {
                objectName: "confirmTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: root.title
                color: Theme.palette.ink
                font: Theme.textFont(root.titleSize, 700)
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "confirmText"
                width: parent.width
                visible: root.text.length > 0
                textFormat: Text.PlainText
                text: root.text
                color: Theme.palette.inkSecondary
                font: Theme.textFont(root.textSize, 400)
                wrapMode: Text.Wrap
            }
            Column {
                id: extraArea
                width: parent.width
                spacing: 8
            }
            Row {
                anchors.right: parent.right
                spacing: 10

                Rectangle {
                    objectName: root.cancelKey
                    width: cancelLabel.implicitWidth + 24; height: 34; radius: 10
                    color: "transparent"
                    Text {
                        id: cancelLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.cancelText
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13.5, 600)
                    }
                    TapArea { anchors.fill: parent; onClicked: root.answer(false) }
                }
                Rectangle {
                    objectName: root.okKey
                    width: okLabel.implicitWidth + 28; height: 34; radius: 10
                    color: root.destructive ? Theme.colorScheme.error : Theme.palette.primary
                    Text {
                        id: okLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.okText
                        color: "white"
                        font: Theme.textFont(13.5, 700)
                    }
                    TapArea { anchors.fill: parent; onClicked: root.answer(true) }
                }
            }
        }
    }
}
