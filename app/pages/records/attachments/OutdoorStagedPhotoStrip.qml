pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The photos an edit form has picked but not saved: 36-unit thumbnails flowing in rows, each
// with a "×" badge. A tap opens the staged preview; a tap on the badge asks the owner to drop
// the row at that position (remove(index)).
Flow {
    id: root

    property OutdoorStagedPhotoModel rows

    signal remove(int index)

    spacing: 6

    Repeater {
        model: root.rows

        Item {
            id: thumb

            required property int index
            required property string name
            required property bool isImage
            required property string thumbUrl

            objectName: "outdoor-staged-thumb-" + thumb.index
            width: 36
            height: 36

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: Theme.palette.controlFill
                border.width: 1
                border.color: Theme.withOpacity(Theme.palette.inkTertiary, 0.45)
                clip: true

                Image {
                    id: picture
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: status === Image.Ready
                    source: thumb.thumbUrl
                    sourceSize.width: 96
                    sourceSize.height: 96
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !picture.visible
                    name: "insert_drive_file"
                    size: 17
                    color: Theme.palette.inkSecondary
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: RecordSheets.showStagedPhotoPreview(thumb, {
                        name: thumb.name, isImage: thumb.isImage, imageUrl: thumb.thumbUrl
                    })
                }
            }

            Rectangle {
                objectName: "outdoor-staged-remove-" + thumb.index
                x: parent.width - width + 5
                y: -5
                width: 16
                height: 16
                radius: 8
                color: Theme.withOpacity("#10151A", 0.82)
                Text {
                    anchors.centerIn: parent
                    text: "×"
                    color: "white"
                    font: Theme.textFont(11, 700)
                }
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: root.remove(thumb.index)
                }
            }
        }
    }
}
