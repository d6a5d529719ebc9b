import QtQuick
import Ledra

// A staged photo over the whole window on a near-black barrier: the picture scaled to fit in
// a pan-and-zoom view (up to five times), or, for a row that is no picture or whose file has
// gone, a file icon with the row's name and "非图片文件 · 保存记录后进附件区管理". Any tap closes
// it. Made by RecordSheets.showStagedPhotoPreview.
Item {
    id: root

    property string name
    property bool isImage: false
    // The local picture; empty when there is none to show.
    property string imageUrl

    readonly property bool showsPicture: root.isImage && root.imageUrl.length > 0

    signal closed()

    function close() {
        root.visible = false;
        root.closed();
    }

    objectName: "staged-preview"
    z: 950

    Rectangle {
        anchors.fill: parent
        color: "#F20A0D10"
    }

    TapHandler {
        onTapped: root.close()
    }

    Item {
        id: viewer
        visible: root.showsPicture
        anchors.fill: parent
        clip: true

        // Read at the size shown, and sharper while zoomed in.
        FittedPicture {
            id: picture
            objectName: "staged-preview-image"
            x: (viewer.width - width) / 2
            y: (viewer.height - height) / 2
            width: viewer.width
            height: viewer.height
            source: root.showsPicture ? root.imageUrl : ""
            zoom: picture.scale

            PinchHandler {
                minimumScale: 1
                maximumScale: 5
                minimumRotation: 0
                maximumRotation: 0
            }
            DragHandler {
                enabled: picture.scale > 1
            }
            WheelHandler {
                property: "scale"
                acceptedModifiers: Qt.NoModifier
                rotationScale: 1 / 600
                targetScaleMultiplier: 1.2
                onWheel: picture.scale = Math.max(1, Math.min(5, picture.scale))
            }
        }
    }

    Column {
        visible: !root.showsPicture
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 12

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "insert_drive_file"
            size: 64
            color: Theme.withOpacity("white", 0.8)
        }
        Text {
            objectName: "staged-preview-name"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.name.length > 0 ? root.name : "文件"
            color: "white"
            font: Theme.textFont(15, 700)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "非图片文件 · 保存记录后进附件区管理"
            color: Theme.withOpacity("white", 0.62)
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        objectName: "staged-preview-close"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 8
        width: 38
        height: 38
        radius: 19
        color: Theme.withOpacity("white", 0.14)
        AppIcon {
            anchors.centerIn: parent
            name: "close"
            size: 20
            color: "white"
        }
        TapHandler {
            onTapped: root.close()
        }
    }
}
