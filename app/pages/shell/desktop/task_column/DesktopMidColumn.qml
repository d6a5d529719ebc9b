pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The middle column of the desktop shell: the header with the pane toggles, the section
// title, the search field and the list buttons; the chips of the active filters; and the task
// list (timeline or to-do) narrowed by the search, with the selection bar over its foot while
// tasks are selected. The logic lives in DesktopMidColumnState.
Item {
    id: root

    readonly property Item overlayParent: Window.window ? Window.window.contentItem : root
    readonly property alias searchInput: search.input
    readonly property alias columnState: midState

    objectName: "mid-column"

    // Opens the filter panel's dialog; the column notes that it is open until it closes.
    function openFilterPanel() {
        midState.filterPanelOpened();
        const panel = filterPanel.createObject(root.overlayParent, {
            width: root.overlayParent.width, height: root.overlayParent.height,
            opener: root, toggles: [funnel, activeChips] }) as DesktopFilterPanel;
        panel.closed.connect(midState.filterPanelClosed);
    }

    function openMenu(id: real, position: point) {
        const window = root.Window.window;
        if (!window)
            return;
        const session = midState.openMenu(id, position.x, position.y, window.width, window.height);
        if (session)
            radialMenu.createObject(root.overlayParent, {
                session: session, width: window.width, height: window.height, backdrop: root, opener: root });
    }

    // "自定义" of the postpone sheet: the calendar card on the current deadline.
    function pickPostponeDate(id: real, deadline: date, timed: bool, now: date) {
        if (!root.Window.window)
            return;
        const picker = postponePicker.createObject(root.overlayParent);
        picker.model.now = now;
        picker.picked.connect(dateTime => {
            midState.runs.postponeTo(id, dateTime);
            picker.destroy();
        });
        picker.cancelled.connect(() => picker.destroy());
        picker.show(deadline, timed, 0);
    }

    DesktopShellState {
        id: shellState
    }

    DesktopMidColumnState {
        id: midState
        toast: AppToast
        palette: Theme.palette
    }

    Connections {
        target: midState.runs
        function onDeleteConfirmationRequested(ids: var, count: int) {
            const dialog = deleteDialog.createObject(root.overlayParent, {
                count: count, width: root.overlayParent.width, height: root.overlayParent.height }) as DeleteTasksDialog;
            dialog.confirmed.connect(() => midState.runs.deleteConfirmed(ids));
        }
        function onPostponeRequested(id: real, deadline: date, now: date) {
            const sheet = postponeSheet.createObject(root.overlayParent, {
                deadline: deadline, now: now, width: root.overlayParent.width, height: root.overlayParent.height }) as QuickPostponeSheet;
            sheet.picked.connect(newDeadline => midState.runs.postponeTo(id, newDeadline));
            sheet.customRequested.connect((current, timed) => root.pickPostponeDate(id, current, timed, now));
        }
        function onSharePickerRequested(id: real) {
            const picker = TaskShareScreens.showSharePicker(root, id) as SharePickerSheet;
            if (picker)
                picker.closed.connect(midState.runs.sharePickerClosed);
            else
                midState.runs.sharePickerClosed();
        }
    }

    Component { id: radialMenu; RadialActionMenu {} }
    Component { id: deleteDialog; DeleteTasksDialog {} }
    Component { id: postponeSheet; QuickPostponeSheet {} }
    Component { id: postponePicker; CalendarCardPicker {} }
    Component { id: filterPanel; DesktopFilterPanel {} }

    // The hairline on the column's right edge.
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.palette.hairline
    }

    Column {
        id: top
        x: 16
        y: 14
        width: parent.width - 32
        spacing: 10

        Row {
            id: header

            // The five buttons, the divider and the gaps between the nine pieces.
            readonly property real fixedWidth: 34 * 5 + 1 + spacing * 8

            width: parent.width
            height: 34
            spacing: 6

            DesktopRoundButton {
                objectName: "header-side-toggle"
                paneGlyph: true
                glyphSideCollapsed: shellState.sideCollapsed
                active: shellState.sideCollapsed
                tooltip: shellState.sideToggleTip
                onTapped: shellState.toggleSide()
            }
            Text {
                id: sectionTitle
                objectName: "desktop-section-title"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(24, header.width - header.fixedWidth - search.width)
                textFormat: Text.PlainText
                text: shellState.sectionTitle
                color: Theme.palette.ink
                font: Theme.textFont(17, 800)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            DesktopSearchPill {
                id: search
                width: Math.max(96, Math.min(150, header.width - header.fixedWidth - sectionTitle.implicitWidth - 4))
                height: 34
            }
            DesktopRoundButton {
                id: funnel
                objectName: "desktop-filter-funnel"
                icon: "filter_list"
                active: true
                onTapped: root.openFilterPanel()
            }
            DesktopRoundButton {
                objectName: "desktop-mode-toggle"
                icon: midState.todoMode ? "timeline" : "checklist"
                active: midState.todoMode
                onTapped: midState.toggleMode()
            }
            DesktopRoundButton {
                objectName: "desktop-add-task"
                icon: "add"
                onTapped: TaskSheets.showTaskEdit(root, { minimal: true })
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 18
                color: Theme.palette.hairline
            }
            DesktopRoundButton {
                objectName: "header-panel-toggle"
                paneGlyph: true
                glyphMidCollapsed: shellState.midCollapsed
                active: !shellState.midCollapsed
                tooltip: shellState.midToggleTip
                onTapped: shellState.toggleMid()
            }
        }

        Flow {
            id: activeChips
            objectName: "desktop-active-chips"
            width: parent.width
            spacing: 6

            DesktopFilterChip {
                objectName: "desktop-active-chip-category"
                clearKey: "desktop-active-chip-category-x"
                visible: midState.categoryChip !== ""
                label: midState.categoryChip
                tone: Theme.palette.primary
                onLabelTapped: root.openFilterPanel()
                onClearTapped: midState.clearCategoryFilter()
            }
            DesktopFilterChip {
                objectName: "desktop-active-chip-status"
                clearKey: "desktop-active-chip-status-x"
                visible: midState.statusChip !== ""
                label: midState.statusChip
                tone: Theme.palette.success
                onLabelTapped: root.openFilterPanel()
                onClearTapped: midState.clearStatusFilter()
            }
        }

        // Today's duty, on the workbench only; it shows nothing while the roster is empty.
        DutyFoldBar {
            objectName: "desktop-duty-bar"
            visible: shellState.section === "workbench" && cards.hasMembers
            width: parent.width
        }
    }

    DesktopPointingArea {
        id: pointing
        objectName: "desktop-task-area"
        anchors.top: top.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        x: 8
        width: parent.width - 16
        blankTarget: list
        onBlankTapped: midState.blankTap(pointing.mouseLike)

        ListView {
            id: list
            objectName: "desktop-task-list"
            anchors.fill: parent
            visible: !midState.listEmpty
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: midState.model
            cacheBuffer: 400
            // Room to scroll the last rows out from under the selection bar. A margin leaves
            // the rows where they are; only the end of the list moves further.
            bottomMargin: selectionBar.visible ? selectionBar.height + 2 * selectionBar.gap : 0

            delegate: DesktopTaskEntry {
                id: entry

                width: list.width
                selectMode: midState.selectedCount > 0
                now: midState.now
                footerHint: midState.footerHint
                onTapped: midState.tapRow(entry.taskId, pointing.mouseLike, pointing.ctrlHeld, pointing.shiftHeld)
                onSecondaryTapped: position => root.openMenu(entry.taskId, position)
                onDoneToggled: midState.toggleDone(entry.taskId)
                onFoldToggled: midState.toggleDoneFold()
                // A delegate waiting in the pool for reuse keeps its last row: it is hidden.
                ListView.onPooled: visible = false
                ListView.onReused: visible = true
            }
        }

        Column {
            objectName: "desktop-list-empty"
            visible: midState.listEmpty
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 10

            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: midState.emptyKind !== "loading"
                name: midState.emptyKind === "search" ? "search_off" : "hourglass_empty"
                size: 34
                color: Theme.palette.inkTertiary
            }
            AppIcon {
                objectName: "desktop-list-loading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: midState.emptyKind === "loading"
                name: "autorenew"
                size: 26
                color: Theme.palette.primary

                RotationAnimator on rotation {
                    running: midState.emptyKind === "loading"
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                }
            }
            Text {
                objectName: "desktop-list-empty-text"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: midState.emptyText
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13.5, 600)
            }
        }
    }

    // The selection bar floats over the foot of the list while tasks are selected, so the
    // rows under the pointer stay where they are when it comes and goes. An opaque backing
    // keeps the rows below from showing through its glass, and clicks on it from reaching them.
    Rectangle {
        anchors.fill: selectionBar
        visible: selectionBar.visible
        z: 2
        radius: height / 2
        color: Theme.colorScheme.surface
        MouseArea { anchors.fill: parent }
    }
    TaskSelectionBar {
        id: selectionBar
        readonly property real gap: 10
        visible: midState.selectedCount > 0
        z: 2
        x: 16
        width: parent.width - 32
        anchors.bottom: pointing.bottom
        anchors.bottomMargin: gap
        count: midState.selectedCount
        hint: "Ctrl/Shift 点选 · 右键弹批量圆盘"
        canShare: true
        onSelectAll: midState.selectAll()
        onExit: midState.clearSelection()
        onCompleteTapped: midState.completeSelection()
        onDeleteTapped: midState.deleteSelection()
        onShareTapped: midState.shareSelection()
    }
}
