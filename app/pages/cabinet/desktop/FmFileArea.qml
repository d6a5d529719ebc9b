pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The file area of the desktop file list: the section headers with the subfolder cards (which
// scroll on their own past two rows), then the visible files as the basic table, the indexed
// table or thumbnail cards in a virtualised list; or the empty hint. Only the shown view is
// made.
Item {
    id: root

    required property FileManagerDesktopState fm
    required property FmFileActions actions
    readonly property bool thumbs: fm.viewMode === "thumb"
    readonly property bool indexed: fm.viewMode === "indexed"

    signal folderMenuRequested(string folderId, real x, real y)
    signal fileMenuRequested(real fileId, real x, real y)

    Column {
        objectName: "fm-empty-hint"
        visible: root.fm.areaEmpty
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "folder_open"
            size: 40
            color: Theme.palette.inkTertiary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: root.fm.filterActive ? "没有匹配的文件" : "这个文件夹还是空的"
            color: Theme.palette.ink
            font: Theme.textFont(14, 700)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: root.fm.filterActive ? "换个搜索词或标签试试" : "用右上「收录」添加文件，或左栏新建子文件夹"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 500)
        }
    }

    FmAreaHead {
        id: head
        visible: !root.fm.areaEmpty
        width: parent.width
        fm: root.fm
        tableHeader: !root.thumbs && root.fm.fileCount > 0
        indexed: root.indexed
        onFolderMenuRequested: (folderId, x, y) => root.folderMenuRequested(folderId, x, y)
    }

    ListView {
        id: table
        objectName: root.indexed ? "fm-table-index" : "fm-table-basic"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !root.fm.areaEmpty && !root.thumbs
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 16
        model: visible ? root.fm.files : null
        delegate: FmFileTableRow {
            required property int index
            width: table.width
            indexed: root.indexed
            selectedId: root.fm.selectedFileId
            lastRow: index === table.count - 1
            onTapped: fileId => root.fm.selectFile(fileId)
            onStarTapped: fileId => root.actions.toggleStar(fileId)
            onMenuRequested: (fileId, x, y) => root.fileMenuRequested(fileId, x, y)
        }
    }

    GridView {
        id: grid
        objectName: "fm-thumb-grid"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !root.fm.areaEmpty && root.thumbs
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: 178
        cellHeight: 178
        bottomMargin: 16
        model: visible ? root.fm.files : null
        delegate: FmThumbCard {
            selectedId: root.fm.selectedFileId
            onTapped: fileId => root.fm.selectFile(fileId)
            onStarTapped: fileId => root.actions.toggleStar(fileId)
            onMenuRequested: (fileId, x, y) => root.fileMenuRequested(fileId, x, y)
        }
    }
}
