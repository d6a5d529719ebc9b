pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The reorderable section cards of the task, or of one stage of it, in the run's shared order
// (TaskDetailSectionsState). A card is dragged by its title row: it stays in its place faded
// while a title-only copy follows the pointer and a line marks where it will land; letting go
// stores the new order, which every detail view follows. Cards come from the files that
// TaskDetailSectionsState.cardFile names, each given the task, elevated, the stage, its slot
// and its title.
Item {
    id: root

    property real taskId: 0
    property bool elevated: false
    property string stageId
    // The card being dragged, -1 while none is.
    property int dragIndex: -1
    property int dropAt: -1
    property var centres: []
    property real grabOffset: 0
    property real pointerY: 0

    implicitHeight: column.implicitHeight

    function slotAt(index: int): TaskDetailSectionSlot {
        return cards.itemAt(index) as TaskDetailSectionSlot;
    }

    function beginDrag(index: int, sceneY: real) {
        const centres = [];
        for (let i = 0; i < cards.count; ++i) {
            const slot = slotAt(i);
            centres.push(slot ? slot.y + slot.height / 2 : 0);
        }
        root.centres = centres;
        const slot = slotAt(index);
        root.pointerY = root.mapFromItem(null, 0, sceneY).y;
        root.grabOffset = slot ? root.pointerY - slot.y : 0;
        root.dropAt = index;
        root.dragIndex = index;
    }

    function moveDrag(sceneY: real) {
        root.pointerY = root.mapFromItem(null, 0, sceneY).y;
        root.dropAt = orderState.dropIndex(root.centres, root.dragIndex, root.pointerY);
    }

    function endDrag(drop: bool) {
        const from = root.dragIndex;
        const to = root.dropAt;
        root.dragIndex = -1;
        root.dropAt = -1;
        if (drop)
            orderState.move(from, to);
    }

    TaskDetailSectionsState {
        id: orderState
    }

    Column {
        id: column
        width: parent.width

        Repeater {
            id: cards
            model: orderState.order

            TaskDetailSectionSlot {
                id: slot

                required property string modelData
                required property int index

                objectName: "detail-module-" + modelData + (root.stageId.length > 0 ? "-" + root.stageId : "")
                key: modelData
                sections: orderState
                width: column.width
                height: loader.implicitHeight
                opacity: root.dragIndex === slot.index ? 0.35 : 1

                onDragBegan: sceneY => root.beginDrag(slot.index, sceneY)
                onDragMoved: sceneY => root.moveDrag(sceneY)
                onDragEnded: root.endDrag(true)
                onDragCancelled: root.endDrag(false)

                Loader {
                    id: loader
                    width: parent.width
                    Component.onCompleted: setSource(orderState.cardFile(slot.key), {
                        taskId: root.taskId,
                        stageId: root.stageId,
                        elevated: root.elevated,
                        dragSlot: slot,
                        sectionKey: slot.key,
                        title: orderState.title(slot.key)
                    })
                }
                Binding {
                    target: loader.item
                    property: "taskId"
                    value: root.taskId
                    when: loader.status === Loader.Ready
                }
                Binding {
                    target: loader.item
                    property: "stageId"
                    value: root.stageId
                    when: loader.status === Loader.Ready
                }
                Binding {
                    target: loader.item
                    property: "elevated"
                    value: root.elevated
                    when: loader.status === Loader.Ready
                }
            }
        }
    }

    // Where the dragged card will land.
    Rectangle {
        objectName: "section-drop-line"
        readonly property TaskDetailSectionSlot target: root.dropAt >= 0 ? root.slotAt(root.dropAt) : null
        visible: root.dragIndex >= 0 && root.dropAt !== root.dragIndex && target !== null
        x: 6
        width: parent.width - 12
        height: 3
        radius: 1.5
        color: Theme.palette.primary
        y: !target ? 0 : root.dropAt < root.dragIndex ? target.y - 5 : target.y + target.height - 5
    }

    // The lifted copy's glow in the accent: with t the lift (0 at pick-up, 1 when lifted), at
    // 22 % of the accent times t and 4 + 4t below the copy. One shadow image, faded and moved
    // by the lift, so the lift draws no new image on each frame.
    SoftShadow {
        id: liftGlow
        objectName: "section-drag-glow"
        readonly property real lift: Math.max(0, Math.min(1, (lifted.scale - 1) / 0.015))
        visible: lifted.visible
        opacity: lift
        x: lifted.x
        y: lifted.y + 4 + 4 * lift
        z: 9
        width: lifted.width
        height: lifted.height - (root.elevated ? 12 : 7)
        scale: lifted.scale
        shadow: Theme.boxShadow(Theme.withOpacity(Theme.palette.primary, 0.22), 0, 0, 24)
        radius: root.elevated ? 22 : 15
    }

    // The lifted copy: the title row alone, a little larger, following the pointer.
    TaskDetailSectionCard {
        id: lifted
        objectName: "section-drag-copy"
        visible: root.dragIndex >= 0
        width: parent.width
        y: root.pointerY - root.grabOffset
        z: 10
        // Lifts over 200 ms as the drag starts.
        scale: root.dragIndex >= 0 ? 1.015 : 1
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        elevated: root.elevated
        collapsed: true
        title: root.dragIndex >= 0 ? orderState.title(orderState.order[root.dragIndex]) : ""
    }
}
