import QtQuick
import Ledra

// The whole-window view of one attachment: its picture fitted inside the window (10 left and
// right, 30 above, 38 below), which zooms up to five times with the wheel or a pinch and pans
// by dragging; a faded file icon for a file without a picture, with "用默认程序打开" when the
// desktop's program may open it. A tap outside the picture, × or Escape closes it. A viewer
// over the window (WindowLayers): it holds the focus, lies under the toasts, under a sheet
// opened after it (a launcher's quick entry) and closes when files shared into the program
// arrive (the page's banner says so) or when the item that opened it goes.
Item {
    id: root

    property real attachmentId: 0
    property string name
    property string source
    // A file without a picture that the desktop's default program may open: "用默认程序打开".
    property bool canOpen: false
    property Item opener: null

    signal openRequested()

    objectName: "ck-zoom-" + root.attachmentId
    z: 4000

    function close() {
        root.destroy();
    }
    Component.onCompleted: WindowLayers.openViewer(root, root.opener)

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.72)
        // Takes the hover too: a tooltip of what lies beneath does not stay over the picture.
        MouseArea { anchors.fill: parent; hoverEnabled: true; onClicked: root.close() }
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.88)

        Flickable {
            id: flick
            x: 10
            y: 30
            width: parent.width - 20
            height: parent.height - 68
            contentWidth: Math.max(width, picture.width * picture.scale)
            contentHeight: Math.max(height, picture.height * picture.scale)
            clip: true
            visible: root.source.length > 0

            // Read at the size shown, and sharper while zoomed in.
            FittedPicture {
                id: picture
                objectName: "ck-zoom-picture-" + root.attachmentId
                width: flick.width
                height: flick.height
                source: root.source
                zoom: picture.scale
                transformOrigin: Item.TopLeft
                scale: 1
            }
            WheelHandler {
                onWheel: event => picture.scale = Math.max(1, Math.min(5, picture.scale * (event.angleDelta.y > 0 ? 1.15 : 1 / 1.15)))
            }
            PinchHandler {
                target: null
                onActiveScaleChanged: picture.scale = Math.max(1, Math.min(5, activeScale))
            }
        }
        AppIcon {
            id: fileIcon
            anchors.centerIn: parent
            visible: root.source.length === 0 || picture.status === Image.Error
            name: root.source.length === 0 ? "insert_drive_file" : "broken_image"
            size: 64
            color: Qt.rgba(1, 1, 1, 0.35)
        }
        PreviewFileButton {
            objectName: "ck-zoom-open-" + root.attachmentId
            visible: root.canOpen && root.source.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: fileIcon.bottom
            anchors.topMargin: 16
            icon: "open_in_new"
            label: "用默认程序打开"
            onTapped: root.openRequested()
        }

        Rectangle {
            id: closeButton
            objectName: "ck-zoom-close-" + root.attachmentId
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            // Toasts leave it free.
            Component.onCompleted: AppToast.keepClearOf(closeButton)
            width: 34
            height: 34
            radius: 17
            color: Qt.rgba(1, 1, 1, 0.14)
            AppIcon { anchors.centerIn: parent; name: "close"; size: 18; color: "white" }
            TapArea { anchors.fill: parent; onClicked: root.close() }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 38
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.45)
            Text {
                objectName: "ck-zoom-name-" + root.attachmentId
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.name
                color: "white"
                font: Theme.textFont(12.5, 600)
            }
        }
    }
}
