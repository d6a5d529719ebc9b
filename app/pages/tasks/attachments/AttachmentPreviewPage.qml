import QtQuick
import Ledra

// The page of the route "/attachment-preview": one attachment on a near-black page. A picture
// zooms (double tap at a point, the wheel, up to 8 times), pans when zoomed, and turns by
// quarter turns ("旋转 90°"); another file says where it lives and offers what opens it: a
// recording kept here the recording player, another file kept here the desktop's default
// program, an uploaded one its cloud copy, fetched inside the program and opened from this
// device. "删除" deletes at once and closes the page. The logic lives in AttachmentPreviewState.
Rectangle {
    id: root

    property real attachmentId: 0

    objectName: "attachment-preview-page"
    color: "#F20A0D10"
    focus: true

    Keys.onEscapePressed: Providers.navigator.back()

    AttachmentPreviewState {
        id: preview
        attachmentId: root.attachmentId
        toast: AppToast
        onClosed: Providers.navigator.pop()
    }

    Item {
        id: bar
        x: 12
        y: 8
        width: parent.width - 24
        height: 40

        RoundGlassButton {
            objectName: "preview-back"
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back_ios_new"
            iconSize: 12
            onTapped: Providers.navigator.pop()
        }
        Text {
            objectName: "preview-title"
            anchors.left: parent.left
            anchors.leftMargin: 48
            anchors.right: actions.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: preview.name
            elide: Text.ElideRight
            color: "white"
            font: Theme.textFont(14.5, 700)
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            PreviewBarButton {
                objectName: "m24-rotate-btn"
                visible: preview.showsImage
                icon: "rotate_right"
                tip: "旋转 90°"
                onTapped: preview.rotate()
            }
            PreviewBarButton {
                objectName: "preview-delete"
                icon: "delete_outline"
                tip: "删除"
                onTapped: preview.remove()
            }
        }
    }

    Item {
        id: viewer
        objectName: "preview-viewer"
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        visible: preview.showsImage

        Item {
            width: viewer.width
            height: viewer.height
            transform: [
                Scale { xScale: preview.scale; yScale: preview.scale },
                Translate { x: preview.offsetX; y: preview.offsetY }
            ]

            // Read at the size shown, and sharper while zoomed in.
            FittedPicture {
                objectName: "preview-image"
                anchors.centerIn: parent
                width: preview.quarterTurns % 2 === 0 ? parent.width : parent.height
                height: preview.quarterTurns % 2 === 0 ? parent.height : parent.width
                rotation: preview.quarterTurns * 90
                source: preview.imageUrl
                zoom: preview.scale
            }
        }

        TapHandler {
            onDoubleTapped: eventPoint => preview.doubleTap(eventPoint.position.x, eventPoint.position.y)
        }
        WheelHandler {
            onWheel: event => preview.zoomBy(event.angleDelta.y > 0 ? 1.2 : 1 / 1.2, event.x, event.y)
        }
        DragHandler {
            target: null
            property point last
            onActiveChanged: last = centroid.position
            onCentroidChanged: {
                if (!active)
                    return;
                preview.panBy(centroid.position.x - last.x, centroid.position.y - last.y);
                last = centroid.position;
            }
        }
    }

    Column {
        objectName: "preview-file"
        visible: preview.loaded && !preview.showsImage
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "insert_drive_file"
            size: 72
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        Text {
            objectName: "preview-file-name"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: preview.name
            color: "white"
            font: Theme.textFont(15, 700)
        }
        Text {
            objectName: "preview-note"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            text: preview.note
            color: Qt.rgba(1, 1, 1, 0.62)
            font: Theme.textFont(12, 500)
        }
        PreviewFileButton {
            objectName: "preview-play"
            visible: preview.recording
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "play_arrow"
            label: "播放录音"
            onTapped: RecordSheets.showRecordingPlayerSheet(root, preview.name, preview.path)
        }
        PreviewFileButton {
            objectName: "preview-open-system"
            visible: preview.canOpenWithSystem
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "open_in_new"
            label: "用默认程序打开"
            onTapped: preview.openWithSystem()
        }
        PreviewFileButton {
            objectName: "preview-open-cloud"
            visible: preview.canOpenCloudCopy
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: preview.fetching ? 0.6 : 1
            icon: "open_in_new"
            label: "在浏览器打开云端副本"
            onTapped: preview.openCloudCopy()
        }
    }
}
