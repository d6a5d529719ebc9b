import QtQuick
import Ledra

// One row of the folder tree: indent by depth, the expander, the glyph, the name and the count
// of what lies directly in the folder.
Item {
    id: root

    required property string folderId
    required property string name
    required property int depth
    required property string glyph
    required property int count
    required property bool hasChildren
    required property bool expanded
    required property bool red
    property string selectedId
    readonly property bool selected: folderId === selectedId

    signal tapped(string folderId)
    signal chevronTapped(string folderId)
    signal menuRequested(string folderId, real x, real y)

    objectName: "fm-tree-node-" + folderId
    height: 30

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 8
        color: root.selected ? Theme.withOpacity(Theme.palette.primary, 0.13)
                             : (area.containsMouse ? Theme.palette.faintFill : "transparent")
    }

    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse && mouse.button === Qt.RightButton) {
                const p = area.mapToItem(null, mouse.x, mouse.y);
                root.menuRequested(root.folderId, p.x, p.y);
            } else {
                root.tapped(root.folderId);
            }
        }
    }

    Item {
        // Deeper than the pane can show, rows keep the deepest indent that leaves the name room.
        x: 6 + Math.min(root.depth * 14, Math.max(0, root.width - 140)) + 4
        width: parent.width - x - 12
        height: parent.height

        Item {
            id: expander
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                objectName: "fm-tree-chevron-" + root.folderId
                anchors.centerIn: parent
                name: "chevron_right"
                size: 16
                color: Theme.palette.inkSecondary
                opacity: root.hasChildren ? 1 : 0.3
                rotation: root.expanded && root.hasChildren ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
            TapArea {
                anchors.fill: parent
                enabled: root.hasChildren
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chevronTapped(root.folderId)
            }
        }
        Text {
            id: glyphText
            anchors.left: expander.right
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.glyph
            font: Theme.textFont(13, 400)
        }
        Text {
            anchors.left: glyphText.right
            anchors.leftMargin: 5
            anchors.right: countText.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.name
            elide: Text.ElideRight
            color: root.red ? Theme.palette.danger : (root.selected ? Theme.palette.primary : Theme.palette.inkSecondary)
            font: Theme.textFont(13, root.selected ? 700 : 500)
        }
        Text {
            id: countText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.count > 0
            textFormat: Text.PlainText
            text: root.count
            color: Theme.palette.inkTertiary
            font: Theme.figureFont(11, 600)
        }
    }
}
