import QtQuick
import Ledra

// The task views on one page, for the screenshots and the click tests: the timeline, the
// timeline in selection mode, and the to-do list. Every signal is written to `log`.
Item {
    id: gallery

    property TimelineGroupModel timeline: null
    // The selection-mode timeline's own groups (a view's expanded flags live in its model).
    property TimelineGroupModel selectingTimeline: null
    property TodoListModel todo: null
    property date now: new Date()
    property var todoDoneCollapsed
    property bool handlesLongPress: true
    property var log: []

    function record(entry: string) {
        gallery.log = gallery.log.concat([entry]);
    }

    readonly property real panelWidth: width >= 420 ? Math.min(400, (width - 16 * 2 - 14 * 2) / 3) : width - 32

    AppPageBackground {
        anchors.fill: parent

        Flow {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            GlassContainer {
                level: GlassLevel.G2
                radius: 15
                padding: 12
                topSheen: true
                width: gallery.panelWidth

                TimelineView {
                    objectName: "timelineView"
                    width: gallery.panelWidth - 24
                    groups: gallery.timeline
                    footerHint: "轻点打开 · 长按更多操作"
                    handlesLongPress: gallery.handlesLongPress
                    onTap: item => gallery.record("tap:" + item.id)
                    onLongPressStart: (item, position) => gallery.record("longStart:" + item.id)
                    onLongPressMove: (item, position) => gallery.record("longMove:" + item.id)
                    onLongPressEnd: item => gallery.record("longEnd:" + item.id)
                    onLongPressCancel: item => gallery.record("longCancel:" + item.id)
                    onSecondaryTap: (item, position) => gallery.record("secondary:" + item.id)
                }
            }

            GlassContainer {
                level: GlassLevel.G2
                radius: 15
                padding: 12
                topSheen: true
                width: gallery.panelWidth

                TodoListView {
                    objectName: "todoListView"
                    width: gallery.panelWidth - 24
                    items: gallery.todo
                    now: gallery.now
                    doneCollapsed: gallery.todoDoneCollapsed
                    footerHint: "轻点圆圈完成 · 长按更多操作"
                    handlesLongPress: gallery.handlesLongPress
                    onTap: item => gallery.record("tap:" + item.id)
                    onToggleDone: item => gallery.record("toggle:" + item.id)
                    onLongPressStart: (item, position) => gallery.record("longStart:" + item.id)
                    onLongPressEnd: item => gallery.record("longEnd:" + item.id)
                    onSecondaryTap: (item, position) => gallery.record("secondary:" + item.id)
                    onDoneCollapsedToggled: collapsed => gallery.record("collapsed:" + collapsed)
                }
            }

            GlassContainer {
                level: GlassLevel.G2
                radius: 15
                padding: 12
                topSheen: true
                width: gallery.panelWidth

                TimelineView {
                    objectName: "selectingTimeline"
                    width: gallery.panelWidth - 24
                    groups: gallery.selectingTimeline
                    selectMode: true
                    selectedIds: [21, 31]
                    onTap: item => gallery.record("selectTap:" + item.id)
                }
            }
        }
    }
}
