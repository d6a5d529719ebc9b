import QtQuick
import Ledra

// One task's detail as the page and the desktop pane show it: the header card and the section
// stack scrolling together above the action bar. deleted() follows a move to the recycle bin.
Item {
    id: root

    property real taskId: 0
    // The desktop pane's raised look and its inline title editing.
    property bool elevated: false
    // False while the detail is not shown: files dropped or pasted then go elsewhere.
    property bool receiving: true

    signal deleted()

    objectName: "detail-body"

    Flickable {
        id: scroller
        objectName: "detail-scroller"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        anchors.bottomMargin: 8
        clip: true
        contentWidth: width
        contentHeight: content.height + 16
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            spacing: root.elevated ? 12 : 7

            TaskDetailHeaderCard {
                width: parent.width
                taskId: root.taskId
                elevated: root.elevated
            }
            TaskDetailSections {
                width: parent.width
                taskId: root.taskId
                receiving: root.receiving
                elevated: root.elevated
            }
        }
    }

    TaskDetailActionBar {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        taskId: root.taskId
        elevated: root.elevated
        onDeleted: root.deleted()
    }
}
