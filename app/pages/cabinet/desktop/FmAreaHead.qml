pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The head of the file area: "📁 子文件夹（N）", the folder cards, "📄 文件（N）" and, over a
// table, its column titles.
Column {
    id: root

    required property FileManagerDesktopState fm
    property bool tableHeader: false
    property bool indexed: false

    signal folderMenuRequested(string folderId, real x, real y)

    spacing: 10
    bottomPadding: 8

    Text {
        objectName: "fm-section-folders"
        textFormat: Text.PlainText
        text: "📁 子文件夹（" + root.fm.subfolderCount + "）"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12.5, 750)
    }

    // The cards scroll inside a cap of about two and a half rows; only the shown ones are made.
    GridView {
        objectName: "fm-folder-cards"
        readonly property int columns: Math.max(1, Math.floor((width + 10) / cellWidth))
        visible: root.fm.subfolderCount > 0
        width: parent.width
        height: Math.min(Math.ceil(root.fm.subfolderCount / columns) * cellHeight - 10, 2 * 64 + 10 + 24)
        cellWidth: 228 + 10
        cellHeight: 64 + 10
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.fm.subfolders
        delegate: FmFolderCard {
            onTapped: folderId => root.fm.selectFolder(folderId)
            onMenuRequested: (folderId, x, y) => root.folderMenuRequested(folderId, x, y)
        }
    }

    Text {
        objectName: "fm-section-files"
        topPadding: 4
        textFormat: Text.PlainText
        text: "📄 文件（" + root.fm.fileCount + "）"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12.5, 750)
    }

    Rectangle {
        objectName: root.indexed ? "fm-table-header-index" : "fm-table-header-basic"
        visible: root.tableHeader
        width: parent.width
        height: 34
        radius: 10
        color: Theme.palette.glass2Fill
        border.width: 1
        border.color: Theme.palette.glass2Border
        FmTableColumns {
            anchors.fill: parent
            indexed: root.indexed
            header: true
        }
    }
}
