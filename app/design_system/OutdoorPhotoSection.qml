import QtQuick
import Ledra

// The large site-photo button of outdoor work: a green pill with the entry's icon and label
// and "现场活动留档", and, when the entry offers one and the section allows it, a small gallery
// button beside it. pick(source) asks the owner for a photo from that source. While busy both
// are dimmed and ignore taps.
Row {
    id: root

    property bool galleryAllowed: false
    property bool busy: false

    signal pick(string source)

    spacing: 8
    opacity: root.busy ? 0.55 : 1

    OutdoorPhotoSectionState {
        id: entry
        galleryAllowed: root.galleryAllowed
    }

    Item {
        objectName: "outdoor-photo-btn"
        width: root.width - (gallery.visible ? gallery.width + root.spacing : 0)
        height: 42

        GradientBox {
            anchors.fill: parent
            radius: 21
            from: "#FF3FC973"
            to: "#FF1E9E4C"
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: entry.icon
                size: 18
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: entry.label
                color: "white"
                font: Theme.textFont(13.5, 700)
            }
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "现场活动留档"
            color: Theme.withOpacity("white", 0.85)
            font: Theme.textFont(11, 500)
        }
        TapArea {
            anchors.fill: parent
            enabled: !root.busy
            cursorShape: Qt.PointingHandCursor
            onClicked: root.pick(entry.source)
        }
    }

    Rectangle {
        id: gallery
        objectName: "outdoor-photo-gallery"
        visible: entry.showsGallery
        width: 42
        height: 42
        radius: 12
        color: Theme.withOpacity("#30B15C", 0.12)
        border.width: 1
        border.color: Theme.withOpacity("#30B15C", 0.40)

        AppIcon {
            anchors.centerIn: parent
            name: "photo"
            size: 19
            color: "#30B15C"
        }
        TapArea {
            anchors.fill: parent
            enabled: !root.busy
            cursorShape: Qt.PointingHandCursor
            onClicked: root.pick("gallery")
        }
    }
}
