pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The top of the flat cabinet list: the search capsule, the tag strip and the count with the
// three ways to add a file.
Column {
    id: root

    property CabinetFlatViewState view

    signal addTagRequested()
    signal removeTagRequested(string name)
    signal collectRequested()

    spacing: 10
    bottomPadding: 6

    Rectangle {
        objectName: "cabinet-search-field"
        width: parent.width
        height: 34
        radius: 17
        color: Theme.palette.controlFill
        border.width: 1
        border.color: search.activeFocus ? Theme.palette.primary : Theme.palette.hairline
        AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; name: "search"; size: 16; color: Theme.palette.inkTertiary }
        OneLineInput {
            id: search
            objectName: "cabinet-search-input"
            x: 34
            width: parent.width - 46
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.palette.ink
            font: Theme.textFont(12, 500)
            clip: true
            selectByMouse: true
            onTextChanged: if (root.view) root.view.search = text
        }
        FieldHint {
            input: search
            anchors.fill: search
            text: "按文件名 / 标签搜索…"
            font: search.font
            verticalAlignment: Text.AlignVCenter
        }
    }

    Flickable {
        objectName: "cabinet-tag-strip"
        width: parent.width
        height: 26
        contentWidth: strip.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: strip
            spacing: 6
            CabinetTagChip {
                objectName: "cabinet-chip-all"
                label: "全部"
                selected: root.view !== null && root.view.selectedTag.length === 0
                onTapped: if (root.view) root.view.selectedTag = ""
            }
            Repeater {
                model: root.view ? root.view.tags : []
                delegate: CabinetTagChip {
                    required property string modelData
                    objectName: "cabinet-chip-" + modelData
                    label: modelData
                    selected: root.view !== null && root.view.selectedTag === modelData
                    onTapped: if (root.view) root.view.selectedTag = modelData
                    onLongPressed: root.removeTagRequested(modelData)
                }
            }
            CabinetTagChip {
                objectName: "cabinet-chip-add"
                label: "+ 标签"
                onTapped: root.addTagRequested()
            }
        }
    }

    Item {
        width: parent.width
        height: 26
        Text {
            objectName: "cabinet-count"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.view ? root.view.countText : ""
            color: Theme.palette.inkTertiary
            font: Theme.figureFont(10.5, 500)
        }
        Row {
            anchors.right: parent.right
            spacing: 6
            CabinetAddButton { objectName: "cabinet-add-camera"; icon: "photo_camera"; label: "拍照"; onTapped: root.collectRequested() }
            CabinetAddButton { objectName: "cabinet-add-gallery"; icon: "photo"; label: "相册"; onTapped: root.collectRequested() }
            CabinetAddButton { objectName: "cabinet-add-file"; icon: "folder_open"; label: "文件"; onTapped: root.collectRequested() }
        }
    }
}
