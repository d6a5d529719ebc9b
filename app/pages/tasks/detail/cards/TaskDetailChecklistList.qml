pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The shown checklist rows over the state's model, with the drag of a row by its handle: the
// row follows the pointer lifted, a line marks where it lands, and letting go reorders.
ListView {
    id: root

    property TaskDetailChecklistState checklist: null
    property int dragFrom: -1
    property int dropAt: -1
    property real dragY: 0

    signal menuRequested(string rowId, Item item, real x, real y)

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    reuseItems: true
    model: root.checklist ? root.checklist.rows : null

    function landingIndex(y: real): int {
        const at = root.indexAt(10, root.contentY + y);
        return at < 0 ? (y < 0 ? 0 : root.count - 1) : at;
    }

    delegate: TaskDetailChecklistRow {
        width: root.width
        checklist: root.checklist
        lifted: root.dragFrom === index
        onMenuRequested: (rowId, item, x, y) => root.menuRequested(rowId, item, x, y)
        onDragStarted: y => {
            root.dragFrom = index;
            root.dropAt = index;
            root.dragY = y;
        }
        onDragMoved: y => {
            root.dragY = y;
            root.dropAt = root.landingIndex(y);
        }
        onDragFinished: {
            const from = root.dragFrom;
            const to = root.dropAt;
            root.dragFrom = -1;
            root.dropAt = -1;
            if (root.checklist && from >= 0 && to >= 0 && from !== to)
                root.checklist.reorder(from, to);
        }
    }

    Rectangle {
        objectName: "ck-drop-line"
        readonly property Item target: root.dropAt >= 0 ? root.itemAtIndex(root.dropAt) : null
        visible: root.dragFrom >= 0 && root.dropAt !== root.dragFrom && target !== null
        z: 5
        x: 4
        width: root.width - 8
        height: 2
        radius: 1
        color: Theme.palette.primary
        y: !target ? 0 : (root.dropAt < root.dragFrom ? target.y : target.y + target.height) - root.contentY - 1
    }
}
