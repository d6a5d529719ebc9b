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
    property real filterPanelY: 0
    readonly property Item overlayParent: Window.window ? Window.window.contentItem : page
    // Dialogs, sheets and the tap menu take their wide forms from 420 up.
    readonly property bool wideLayout: (Window.window ? Window.window.width : width) >= 420
    readonly property bool todoMode: listState.mode === "todo"
    readonly property alias pageState: pageState
    readonly property alias listState: listState

    objectName: "tasksPage"

    // A mode switch cross-fades the lists over 250 ms: the new one fades in while it rises
    // from 3 % of its height, the old one fades out the same way and is then taken away.
    readonly property int modeSwitchMillis: 250
    // The mode whose list is still fading out, "" when none; set on each switch.
    property string leavingMode: ""
    property bool modeSwitched: false
    onTodoModeChanged: {
        page.modeSwitched = true;
        page.leavingMode = page.todoMode ? "timeline" : "todo";
        leavingTimer.restart();
    }
    Timer {
        id: leavingTimer
        interval: page.modeSwitchMillis
        onTriggered: page.leavingMode = ""
    }

    // The fade of one mode's list: 0 out of sight, 1 shown.
    component ModeFade: Item {
        id: fade
        required property Item list
        required property bool leaving
        property real shown: page.modeSwitched ? 0 : 1
        Component.onCompleted: shown = Qt.binding(() => fade.leaving ? 0 : 1)
        Behavior on shown {
            NumberAnimation { duration: page.modeSwitchMillis; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
        }
        Binding { target: fade.list; property: "opacity"; value: fade.shown }
        Binding { target: fade.list; property: "y"; value: (1 - fade.shown) * 0.03 * fade.list.height }
        Binding { target: fade.list; property: "enabled"; value: !fade.leaving }
    }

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
            radialMenu.createObject(page.overlayParent, {
                session: session, width: window.width, height: window.height, backdrop: page, opener: page });
    }

    // Opens the filter panel just under `anchor` (where the header has scrolled to), or
    // closes it.
    function toggleFilterPanel(anchor: Item) {
        page.filterPanelY = anchor.mapToItem(page, 0, 0).y + 6;
        page.filterPanelOpen = !page.filterPanelOpen;
    }

    // The top of the page, made by the shown list as its header.
    readonly property Component header: Qt.createComponent("TasksPageHeader.qml")

    function setUpHeader(item: var) {
        const header = item as TasksPageHeader;
        if (!header)
            return;
        header.width = Qt.binding(() => page.width - 28);
        header.listState = listState;
        header.pageState = pageState;
        header.wideLayout = Qt.binding(() => page.wideLayout);
        header.filterPanelOpen = Qt.binding(() => page.filterPanelOpen);
        header.searchTapped.connect(page.showSearch);
        header.addTapped.connect(() => page.openTaskEditSheet(true));
        header.filterPanelToggled.connect(page.toggleFilterPanel);
        // Clicks between the header's controls are not the list's empty space.
        headerBackdrop.createObject(header.parent, { header: header });
    }

    Component {
        id: headerBackdrop
        MouseArea {
            required property Item header
            x: header.x
            y: header.y
            width: header.width
            height: header.height
            z: -1
        }
    }

    function showSearch() {
        searchSheet.createObject(page.overlayParent, {
            width: page.overlayParent.width, height: page.overlayParent.height, opener: page });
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
                count: count, width: page.overlayParent.width, height: page.overlayParent.height, opener: page });
            dialog.confirmed.connect(() => pageState.deleteConfirmed(ids));
        }
        onShareRequested: id => TaskShareScreens.showSharePicker(page, id)
        onEventShareRequested: id => {
            const sheet = TaskShareScreens.showEventShare(page, id) as EventShareSheet;
            if (sheet)
                sheet.closed.connect(pageState.eventShareClosed);
        }
        onPostponeRequested: (id, deadline, now) => {
            const sheet = postponeSheet.createObject(page.overlayParent, {
                deadline: deadline, now: now, width: page.overlayParent.width, height: page.overlayParent.height, opener: page });
            sheet.picked.connect(newDeadline => pageState.postponeTo(id, newDeadline));
            sheet.customRequested.connect((current, timed) => page.pickPostponeDate(id, current, timed, now));
        }
    }

    Component.onDestruction: pageState.pressCancelled()

    // In select mode the page holds the keyboard focus whenever nothing else does (a field, a
    // sheet, a pushed page), so that Escape leaves select mode as it empties the desktop's
    // multi-selection; otherwise the key goes on.
    Keys.onEscapePressed: event => event.accepted = page.visible && pageState.leaveSelectMode()
    function takeKeysInSelectMode() {
        if (pageState.selectMode && WindowLayers.focusIsFreeFor(page))
            page.forceActiveFocus();
    }
    Connections {
        target: pageState
        function onSelectionChanged() {
            page.takeKeysInSelectMode();
        }
    }
    // A sheet that closes or a pushed page that goes leaves the focus to the window or the
    // page stack: it comes back.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            page.takeKeysInSelectMode();
        }
    }

    Component { id: radialMenu; RadialActionMenu {} }
    Component { id: deleteDialog; DeleteTasksDialog {} }
    Component { id: postponeSheet; QuickPostponeSheet {} }
    Component { id: postponePicker; CalendarCardPicker {} }
    Component {
        id: searchSheet
        GlobalSearchSheet {
            onOpenTask: taskId => pageState.openTask(taskId)
            onOpenFile: attachmentId => Providers.navigator.push("/attachment-preview", attachmentId)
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

    // Notes which pointer pressed and with which keys, so that a mouse or trackpad click works
    // the multi-selection as on the desktop; a click on the list's empty space leaves select
    // mode.
    DesktopPointingArea {
        id: pointing
        objectName: "tasks-pointing-area"
        anchors.fill: parent
        onBlankTapped: pageState.blankTap(pointing.mouseLike)

        // Only the shown mode's list is made (and the old one while it fades out).
        Repeater {
            model: !page.todoMode || page.leavingMode === "timeline" ? 1 : 0

            TimelineView {
                id: timelineList
                objectName: page.todoMode ? "" : "tasks-scroller"
                ModeFade { list: timelineList; leaving: page.todoMode }
                Binding { target: pointing; property: "blankTarget"; value: timelineList; when: !page.todoMode; restoreMode: Binding.RestoreNone }
                width: page.width
                height: page.height
                header: page.header
                onHeaderItemChanged: page.setUpHeader(headerItem)
                leftMargin: 14
                rightMargin: 14
                bottomMargin: 84 + page.bottomInset
                boundsBehavior: Flickable.DragOverBounds
                // Pulled down far enough: the overdue scan runs.
                onDragEnded: {
                    if (verticalOvershoot < -64)
                        pageState.refresh();
                }
                groups: listState.timelineGroups
                footerHint: "下拉同步督查台账 · 已办结默认收起，点组头展开"
                selectMode: pageState.selectMode
                selectedIds: pageState.selectMode ? pageState.selectedIds : null
                handlesLongPress: true
                onTap: item => pageState.tapRow(item.id, pointing.mouseLike, pointing.ctrlHeld, pointing.shiftHeld)
                onLongPressStart: (item, position) => page.openMenu(item, position, false)
                onLongPressMove: (item, position) => pageState.pressMoved(position.x, position.y)
                onLongPressEnd: pageState.pressReleased()
                onLongPressCancel: pageState.pressCancelled()
                onSecondaryTap: (item, position) => page.openMenu(item, position, true)
            }
        }

        Repeater {
            model: page.todoMode || page.leavingMode === "todo" ? 1 : 0

            TodoListView {
                id: todoList
                objectName: page.todoMode ? "tasks-scroller" : ""
                ModeFade { list: todoList; leaving: !page.todoMode }
                Binding { target: pointing; property: "blankTarget"; value: todoList; when: page.todoMode; restoreMode: Binding.RestoreNone }
                width: page.width
                height: page.height
                header: page.header
                onHeaderItemChanged: page.setUpHeader(headerItem)
                leftMargin: 14
                rightMargin: 14
                bottomMargin: 84 + page.bottomInset
                boundsBehavior: Flickable.DragOverBounds
                onDragEnded: {
                    if (verticalOvershoot < -64)
                        pageState.refresh();
                }
                items: listState.todoItems
                now: listState.now
                doneCollapsed: listState.todoDoneCollapsed
                footerHint: "按登记时间倒序 · 点行首圈快速办结/撤销 · 长按批量"
                selectMode: pageState.selectMode
                selectedIds: pageState.selectMode ? pageState.selectedIds : null
                handlesLongPress: true
                onTap: item => pageState.tapRow(item.id, pointing.mouseLike, pointing.ctrlHeld, pointing.shiftHeld)
                onToggleDone: item => pageState.toggleDone(item.id)
                onDoneCollapsedToggled: collapsed => listState.todoDoneCollapsed = collapsed
                onLongPressStart: (item, position) => page.openMenu(item, position, false)
                onLongPressMove: (item, position) => pageState.pressMoved(position.x, position.y)
                onLongPressEnd: pageState.pressReleased()
                onLongPressCancel: pageState.pressCancelled()
                onSecondaryTap: (item, position) => page.openMenu(item, position, true)
            }
        }
    }

    TaskFilterPanel {
        visible: page.filterPanelOpen
        anchors.fill: parent
        panelY: page.filterPanelY
        listState: listState
        onCloseRequested: page.filterPanelOpen = false
    }
}
