pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "收录到文件柜": a panel at the bottom with the default tags ("自动打标签：…") and four ways in;
// a tap runs that way and closes the sheet, a tap outside closes it. The logic lives in
// CollectSheetState.
Item {
    id: root

    property var defaultTags: []
    property string folderId

    objectName: "collect-sheet"
    z: 4000

    function close() { root.visible = false; }
    // A window layer while shown: it holds the focus and Escape closes it.
    onVisibleChanged: if (visible) WindowLayers.open(root)
    Component.onCompleted: if (visible) WindowLayers.open(root)

    CollectSheetState {
        id: collect
        defaultTags: root.defaultTags
        folderId: root.folderId
        toast: AppToast
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 10
        width: Math.min(root.width - 20, 420)
        level: GlassLevel.G1
        blur: false
        solid: true
        radius: 26
        padding: 18

        Column {
            width: parent.width
            spacing: 10

            Text {
                text: "收录到文件柜"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            Text {
                visible: collect.tagLine.length > 0
                textFormat: Text.PlainText
                text: collect.tagLine
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12, 500)
            }
            Repeater {
                model: [
                    { value: "camera", label: "拍照", icon: "photo_camera" },
                    { value: "gallery", label: "相册（桌面端为文件选择）", icon: "photo" },
                    { value: "file", label: "文件导入", icon: "upload_file" },
                    { value: "ocr", label: "识别文字（抓取文档内容）", icon: "document_scanner" }
                ]

                Item {
                    id: entry
                    required property var modelData
                    objectName: "collect-" + entry.modelData.value
                    width: parent.width
                    height: 44

                    Rectangle {
                        id: tile
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34
                        height: 34
                        radius: 10
                        color: Theme.withOpacity(Theme.palette.primary, 0.12)
                        AppIcon { anchors.centerIn: parent; name: entry.modelData.icon; size: 18; color: Theme.palette.primary }
                    }
                    Text {
                        anchors.left: tile.right
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: entry.modelData.label
                        color: Theme.palette.ink
                        font: Theme.textFont(13.5, 600)
                    }
                    AppIcon {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 18
                        color: Theme.palette.inkTertiary
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: {
                            root.visible = false;
                            collect.collect(entry.modelData.value);
                        }
                    }
                }
            }
        }
    }
}
