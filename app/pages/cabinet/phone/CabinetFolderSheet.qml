pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The folder picker ("选择文件夹") and the move sheet ("移动到…") of the phone cabinet: the
// folder tree as rows indented by depth, with arrows that open and close a folder's children.
// A tap on a row picks that folder and closes the sheet; in the move sheet a greyed row (the
// moved folder's own subtree) is refused with a toast and the sheet stays.
CabinetSheetShell {
    id: root

    property alias mode: tree.mode
    property alias currentFolderId: tree.currentFolderId
    property alias movingFolderId: tree.movingFolderId
    readonly property bool moving: tree.mode === "move"

    signal picked(string folderId, string name)

    objectName: moving ? "fm-move-sheet" : "fm-tree-sheet-frame"
    title: tree.title
    subtitle: tree.subtitle
    maxFraction: 0.62
    bodyHeight: Math.max(34, rowsView.count * 34)

    CabinetFolderSheetState {
        id: tree
        toast: AppToast
    }

    ListView {
        id: rowsView
        objectName: root.moving ? "fm-move-list" : "fm-tree-sheet"
        width: parent.width
        height: root.bodyHeight
        interactive: false
        reuseItems: true
        model: tree.rows
        delegate: Rectangle {
            id: row
            required property string folderId
            required property string name
            required property int depth
            required property bool hasChildren
            required property bool expanded
            required property bool red
            required property bool current
            required property bool blocked
            objectName: (root.moving ? "fm-move-row-" : "fm-tree-row-") + folderId
            width: rowsView.width
            height: 34
            radius: 8
            color: row.current ? Theme.withOpacity(Theme.palette.primary, 0.12) : "transparent"
            opacity: row.blocked ? 0.42 : 1

            TapArea {
                anchors.fill: parent
                onClicked: {
                    if (!tree.tap(row.folderId))
                        return;
                    const name = row.name;
                    const id = row.folderId;
                    root.picked(id, name);
                    root.close();
                }
            }
            Item {
                id: expander
                // Deeper than the sheet can show, rows keep the deepest indent that leaves the
                // name room.
                x: Math.min(row.depth * 18, Math.max(0, row.width - 150)) + 10
                width: 16
                height: parent.height
                AppIcon {
                    objectName: row.hasChildren ? (root.moving ? "fm-move-arrow-" : "fm-tree-arrow-") + row.folderId : ""
                    anchors.centerIn: parent
                    visible: row.hasChildren
                    name: row.expanded ? "expand_more" : "chevron_right"
                    size: 16
                    color: Theme.palette.inkTertiary
                }
                TapArea {
                    anchors.fill: parent
                    enabled: row.hasChildren
                    onClicked: tree.toggle(row.folderId)
                }
            }
            AppIcon {
                id: folderIcon
                anchors.left: expander.right
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                name: "folder_outlined"
                size: 17
                color: row.red ? Theme.palette.danger : Theme.palette.primary
            }
            Text {
                anchors.left: folderIcon.right
                anchors.leftMargin: 8
                anchors.right: tick.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: row.name
                color: row.red ? Theme.palette.danger : row.current ? Theme.palette.primary : Theme.palette.inkSecondary
                font: Theme.textFont(13, row.current ? 700 : 500)
            }
            AppIcon {
                id: tick
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: row.current
                name: "check"
                size: 16
                color: Theme.palette.primary
            }
        }
    }
}
