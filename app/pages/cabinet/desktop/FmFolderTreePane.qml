pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The folder tree of the desktop file manager: "新建子文件夹" under the selected folder, then
// one row per visible folder (a flat list of the open levels, made by the state).
Item {
    id: root

    required property FileManagerDesktopState fm

    signal newFolderRequested()
    signal folderMenuRequested(string folderId, real x, real y)

    Rectangle {
        id: newButton
        objectName: "fm-tree-new-btn"
        x: 10
        y: 10
        width: parent.width - 20
        height: 30
        radius: 9
        color: newArea.containsMouse ? Theme.withOpacity(Theme.palette.primary, 0.16) : Theme.withOpacity(Theme.palette.primary, 0.09)
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.28)
        Row {
            anchors.centerIn: parent
            spacing: 5
            AppIcon { name: "add"; size: 16; color: Theme.palette.primary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "新建子文件夹"
                color: Theme.palette.primary
                font: Theme.textFont(12.5, 700)
            }
        }
        TapArea {
            id: newArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.newFolderRequested()
        }
    }

    ListView {
        id: tree
        objectName: "fm-tree"
        anchors.top: newButton.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.fm.tree
        delegate: FmTreeRow {
            width: tree.width
            selectedId: root.fm.selectedFolderId
            onTapped: folderId => root.fm.tapTreeNode(folderId)
            onChevronTapped: folderId => root.fm.toggleExpanded(folderId)
            onMenuRequested: (folderId, x, y) => root.folderMenuRequested(folderId, x, y)
        }
    }
}
