import QtQuick
import Ledra

// The frame of the phone cabinet's sheets: a barrier over the window that dismisses on a tap,
// and at the bottom a glass panel with a grab handle, the title, a one-line subtitle and the
// body, no taller than maxFraction of the window. close() removes the sheet.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property string title
    property string subtitle
    property real maxFraction: 0.6
    default property alias body: bodyArea.data
    // The body's own height; the panel scrolls it when it does not fit.
    property real bodyHeight: bodyArea.childrenRect.height

    signal dismissed()

    z: 900

    function close() {
        root.destroy();
    }

    // A window layer while shown: it takes the focus and Escape closes it as a tap on the barrier does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)
    function requestClose() {
        root.dismissed();
        root.close();
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.42)
        DismissBarrier {
            onDismissed: {
                root.dismissed();
                root.close();
            }
        }
    }

    GlassContainer {
        id: panel
        level: GlassLevel.G3
        radius: 24
        width: Math.min(root.width - 16, 560)
        x: (root.width - width) / 2
        height: Math.min(head.height + root.bodyHeight + 28, root.height * root.maxFraction)
        y: root.height - height - 8
        topPadding: 8
        leftPadding: 14
        rightPadding: 14
        bottomPadding: 14

        MouseArea { anchors.fill: parent; z: -1 }

        Column {
            id: head
            width: parent.width
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Theme.palette.hairline
            }
            Text {
                objectName: "fm-sheet-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.title
                color: Theme.palette.ink
                font: Theme.textFont(15, 800)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.subtitle
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
            }
        }

        Flickable {
            anchors.top: head.bottom
            anchors.topMargin: 10
            width: parent.width
            height: parent.height - head.height - 10
            contentHeight: root.bodyHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Item {
                id: bodyArea
                width: parent.width
                height: root.bodyHeight
            }
        }
    }
}
