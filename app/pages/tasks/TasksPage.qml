pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "工作台", the task tab: the today bar with the filter funnel and the mode toggle, the
// filters, the selection bar in select mode, and the timeline or the to-do list. Rows open
// their task, long presses and right clicks open the radial menu, and pulling the list down
// runs the overdue scan. The logic lives in TaskListViewState and TasksPageState.
Item {
    id: page

    // The home shell's bar floats over the lower edge of the page.
    property real bottomInset: 0
    property bool filterPanelOpen: false
    readonly property Item overlayParent: Window.window ? Window.window.contentItem : page
    // Dialogs, sheets and the tap menu take their wide forms from 420 up.
    readonly property bool wideLayout: (Window.window ? Window.window.width : width) >= 420
    readonly property bool todoMode: listState.mode === "todo"
    readonly property alias pageState: pageState
    readonly property alias listState: listState

    objectName: "tasksPage"

    // The one form that creates a task is the task edit sheet: the plus button and the home
    // shell's new-task button open it for a new task.
    function openTaskEditSheet(minimal: bool) {
        TaskSheets.showTaskEdit(page, { minimal: minimal });
    }

    // "自定义" of the postpone sheet: the calendar card on the current deadline; a confirmed
    // pick postpones the task, a cancel changes nothing. Nothing opens once the page is gone.
    function pickPostponeDate(id: var, deadline: date, timed: bool, now: date) {
        if (!page.Window.window)
            return;
        const picker = postponePicker.createObject(page.overlayParent);
        picker.model.now = now;
        picker.picked.connect(dateTime => {
            pageState.postponeTo(id, dateTime);
            picker.destroy();
        });
        picker.cancelled.connect(() => picker.destroy());
        picker.show(deadline, timed, 0);
    }

    function openMenu(item: var, position: point, interactive: bool) {
        const window = page.Window.window;
        if (!window)
            return;
        const session = pageState.openMenu(item.id, position.x, position.y, window.width, window.height, 0,
                                           interactive || page.wideLayout);
        if (session)
            radialMenu.createObject(page.overlayParent, { session: session, width: window.width, height: window.height });
    }

    function showSearch() {
        searchSheet.createObject(page.overlayParent, { width: page.overlayParent.width, height: page.overlayParent.height });
    }

    TaskListViewState {
        id: listState
    }

    TasksPageState {
        id: pageState
        toast: AppToast
        palette: Theme.palette
        visibleIds: listState.visibleIds
        onDeleteConfirmationRequested: (ids, count) => {
            const dialog = deleteDialog.createObject(page.overlayParent, {
                count: count, width: page.overlayParent.width, height: page.overlayParent.height });
            dialog.confirmed.connect(() => pageState.deleteConfirmed(ids));
        }
        onPostponeRequested: (id, deadline, now) => {
            const sheet = postponeSheet.createObject(page.overlayParent, {
                deadline: deadline, now: now, width: page.overlayParent.width, height: page.overlayParent.height });
            sheet.picked.connect(newDeadline => pageState.postponeTo(id, newDeadline));
            sheet.customRequested.connect((current, timed) => page.pickPostponeDate(id, current, timed, now));
        }
    }

    Component.onDestruction: pageState.pressCancelled()

    Component { id: radialMenu; RadialActionMenu {} }
    Component { id: deleteDialog; DeleteTasksDialog {} }
    Component { id: postponeSheet; QuickPostponeSheet {} }
    Component { id: postponePicker; CalendarCardPicker {} }
    Component {
        id: searchSheet
        GlobalSearchSheet {
            onOpenTask: taskId => pageState.tapRow(taskId)
        }
    }

    // Inside the home shell's scope it paints nothing: the shell paints it once.
    AppPageBackground {
        anchors.fill: parent
    }

    // The to-do mode's tint over the page background.
    Rectangle {
        anchors.fill: parent
        color: Theme.todoPageTint
        opacity: page.todoMode ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
        }
    }

    Flickable {
        id: scroller
        objectName: "tasks-scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 84 + page.bottomInset
        boundsBehavior: Flickable.DragOverBounds
        // Pulled down far enough: the overdue scan runs.
        onDragEnded: {
            if (contentY < -64)
                pageState.refresh();
        }

        Column {
            id: column
            x: 14
            width: scroller.width - 28
            spacing: 10
            topPadding: 8

            Item {
                objectName: "tasks-top-bar"
                width: parent.width
                height: 40

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "工作台"
                    color: Theme.palette.ink
                    font: Theme.textFont(15, 800)
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    TasksRoundButton {
                        objectName: "tasks-search"
                        icon: "search"
                        onTapped: page.showSearch()
                    }
                    TasksRoundButton {
                        objectName: "tasks-add"
                        icon: "add"
                        onTapped: page.openTaskEditSheet(true)
                    }
                }
            }

            HomeTodayBar {
                width: parent.width
                controls: [
                    TasksRoundButton {
                        objectName: "tasks-filter-funnel"
                        icon: "filter_list"
                        outlined: listState.activeFilterCount > 0 || page.filterPanelOpen
                        badge: listState.activeFilterCount
                        onTapped: page.filterPanelOpen = !page.filterPanelOpen
                    },
                    TasksRoundButton {
                        objectName: "tasks-mode-toggle"
                        icon: page.todoMode ? "timeline" : "checklist"
                        tinted: page.todoMode
                        tooltip: page.todoMode ? "切回时间轴模式" : "切到 ToDo 模式（最新登记在前）"
                        onTapped: listState.toggleMode()
                    }
                ]
            }

            Item {
                id: panelAnchor
                width: parent.width
                height: 0
            }

            TaskFilterChipsBar {
                visible: listState.activeFilterCount > 0
                width: parent.width
                chips: listState.activeChips
                onChipTapped: page.filterPanelOpen = !page.filterPanelOpen
                onClearTapped: kind => listState.clearFilter(kind)
            }

            TaskSelectionBar {
                visible: pageState.selectMode
                width: parent.width
                count: pageState.selectedCount
                hint: page.wideLayout ? "Ctrl/Shift 点选 · 右键弹批量圆盘" : "点选任务 · 长按弹批量圆盘"
                canShare: page.wideLayout && pageState.selectedCount > 0
                onSelectAll: pageState.selectAllVisible()
                onExit: pageState.exitSelectMode()
                onCompleteTapped: pageState.completeSelection()
                onDeleteTapped: pageState.deleteSelection()
            }

            Item {
                id: section
                objectName: page.todoMode ? "mode-todo" : "mode-timeline"
                width: parent.width
                height: header.height + 8 + (listState.listEmpty ? empty.height : page.todoMode ? todoList.height : timeline.height)

                Item {
                    id: header
                    width: parent.width
                    height: 24

                    Text {
                        objectName: "tasks-section-title"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.todoMode ? "ToDo 速记" : "按节点分组"
                        color: Theme.palette.ink
                        font: Theme.textFont(14, 800)
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text {
                            objectName: "tasks-section-count"
                            text: page.todoMode ? listState.todoCount + " 条 · 最新登记在前" : listState.timelineCount + " 条"
                            color: Theme.palette.muted
                            font: Theme.textFont(11, 500)
                        }
                        Repeater {
                            model: page.todoMode ? [] : [
                                { label: "超期", tone: Theme.palette.danger },
                                { label: "今天", tone: Theme.palette.primary },
                                { label: "后续", tone: Theme.palette.success },
                                { label: "办结", tone: Theme.palette.muted }
                            ]
                            Row {
                                id: legend
                                required property var modelData
                                spacing: 3
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 6
                                    height: 6
                                    radius: 3
                                    color: legend.modelData.tone
                                }
                                Text {
                                    text: legend.modelData.label
                                    color: Theme.palette.muted
                                    font: Theme.textFont(10, 500)
                                }
                            }
                        }
                    }
                }

                TimelineView {
                    id: timeline
                    y: header.height + 8
                    width: parent.width
                    visible: !page.todoMode && !listState.listEmpty
                    groups: listState.timelineGroups
                    footerHint: "下拉同步督查台账 · 已办结默认收起，点组头展开"
                    selectMode: pageState.selectMode
                    selectedIds: pageState.selectMode ? pageState.selectedIds : null
                    handlesLongPress: true
                    onTap: item => pageState.tapRow(item.id)
                    onLongPressStart: (item, position) => page.openMenu(item, position, false)
                    onLongPressMove: (item, position) => pageState.pressMoved(position.x, position.y)
                    onLongPressEnd: pageState.pressReleased()
                    onLongPressCancel: pageState.pressCancelled()
                    onSecondaryTap: (item, position) => page.openMenu(item, position, true)
                }

                TodoListView {
                    id: todoList
                    y: header.height + 8
                    width: parent.width
                    visible: page.todoMode && !listState.listEmpty
                    items: listState.todoItems
                    now: listState.now
                    doneCollapsed: listState.todoDoneCollapsed
                    footerHint: "按登记时间倒序 · 点行首圈快速办结/撤销 · 长按批量"
                    selectMode: pageState.selectMode
                    selectedIds: pageState.selectMode ? pageState.selectedIds : null
                    handlesLongPress: true
                    onTap: item => pageState.tapRow(item.id)
                    onToggleDone: item => pageState.toggleDone(item.id)
                    onDoneCollapsedToggled: collapsed => listState.todoDoneCollapsed = collapsed
                    onLongPressStart: (item, position) => page.openMenu(item, position, false)
                    onLongPressMove: (item, position) => pageState.pressMoved(position.x, position.y)
                    onLongPressEnd: pageState.pressReleased()
                    onLongPressCancel: pageState.pressCancelled()
                    onSecondaryTap: (item, position) => page.openMenu(item, position, true)
                }

                Column {
                    id: empty
                    objectName: "tasks-empty"
                    y: header.height + 24
                    width: parent.width
                    visible: listState.listEmpty
                    spacing: 8
                    bottomPadding: 16

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "hourglass_empty"
                        size: 34
                        color: Theme.palette.muted
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "没有符合筛选的任务"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(14, 700)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "换个筛选条件，或从任务 Tab 右上「+」新建"
                        color: Theme.palette.muted
                        font: Theme.textFont(12, 500)
                    }
                    Rectangle {
                        objectName: "tasks-empty-clear"
                        visible: listState.activeFilterCount > 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 96
                        height: 34
                        radius: 17
                        color: Theme.palette.primary
                        Text {
                            anchors.centerIn: parent
                            text: "清除筛选"
                            color: Theme.colorScheme.onPrimary
                            font: Theme.textFont(13, 700)
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: listState.clearAllFilters()
                        }
                    }
                }
            }
        }
    }

    TaskFilterPanel {
        visible: page.filterPanelOpen
        anchors.fill: parent
        panelY: panelAnchor.mapToItem(page, 0, 0).y + 6
        listState: listState
        onCloseRequested: page.filterPanelOpen = false
    }
}
