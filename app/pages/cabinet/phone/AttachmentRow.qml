pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One attachment as a row of a list: a 36 px thumbnail (its picture when it is on this device,
// else a file icon on a faint accent tint), the name, a line with the subtitle or the day it
// was added ("MM-dd") followed by its tags, its upload progress while it goes out ("42%", or
// "上传中" before the first report), an optional "标签" pill and a chevron. tapped() follows a
// tap anywhere but the pill, tagTapped() a tap on the pill.
Item {
    id: root

    property real attachmentId: 0
    property string name
    property string subtitle
    // "MM-dd" of the day it was added.
    property string dateText
    property var tags: []
    property string thumbUrl
    property bool tagEditable: false

    // While this file goes out: "42%", or "上传中" before the first report; empty otherwise.
    // The list's model fills it from the upload progress.
    property string uploadText
    readonly property bool uploading: root.uploadText.length > 0

    signal tapped()
    signal tagTapped()

    objectName: "attachment-row-" + root.attachmentId
    implicitHeight: 58
    height: implicitHeight

    GlassContainer {
        anchors.fill: parent
        anchors.bottomMargin: 6
        level: GlassLevel.G2
        radius: 13
        leftPadding: 9
        rightPadding: 9
        topPadding: 8
        bottomPadding: 8
        tappable: true
        onTapped: root.tapped()

        Item {
            anchors.fill: parent

            Rectangle {
                id: thumb
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 8
                clip: true
                color: Theme.withOpacity(Theme.palette.primary, 0.08)
                Image {
                    id: picture
                    objectName: "attachment-row-picture-" + root.attachmentId
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: root.thumbUrl
                    sourceSize.width: 72
                    sourceSize.height: 72
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !picture.visible
                    name: "insert_drive_file"
                    size: 18
                    color: Theme.palette.primary
                }
            }

            Column {
                anchors.left: thumb.right
                anchors.leftMargin: 10
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.name
                    color: Theme.palette.ink
                    font: Theme.textFont(13, 600)
                }
                Row {
                    width: parent.width
                    spacing: 5
                    clip: true
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.subtitle.length > 0 ? root.subtitle : root.dateText
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(10.5, 500)
                    }
                    Repeater {
                        model: root.subtitle.length > 0 ? [] : root.tags
                        Rectangle {
                            id: tagPill
                            required property string modelData
                            anchors.verticalCenter: parent.verticalCenter
                            width: tagText.implicitWidth + 10
                            height: 16
                            radius: 8
                            color: Theme.withOpacity(Theme.palette.primary, 0.1)
                            Text {
                                id: tagText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: tagPill.modelData
                                color: Theme.palette.primary
                                font: Theme.textFont(9.5, 700)
                            }
                        }
                    }
                }
            }

            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Text {
                    objectName: "attachment-row-upload"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.uploading
                    textFormat: Text.PlainText
                    text: root.uploadText
                    color: Theme.palette.primary
                    font: Theme.textFont(10.5, 800)
                }
                Rectangle {
                    objectName: "attachment-row-tags"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.tagEditable
                    width: tagRow.implicitWidth + 14
                    height: 24
                    radius: 12
                    color: Theme.palette.controlFill
                    Row {
                        id: tagRow
                        anchors.centerIn: parent
                        spacing: 3
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "sell"; size: 12; color: Theme.palette.inkSecondary }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "标签"
                            color: Theme.palette.inkSecondary
                            font: Theme.textFont(11, 600)
                        }
                    }
                    TapArea { anchors.fill: parent; onClicked: root.tagTapped() }
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 16
                    color: Theme.palette.inkTertiary
                }
            }
        }
    }
}
