import QtQuick
import Ledra

// The top of the task tab, above the rows and scrolling with them (the list's header): the
// title bar with search and add, the today bar with the filter funnel and the mode toggle,
// the active filters, the selection bar in select mode and the section's title with its
// counts; with no row to show, the empty state under them.
Column {
    id: root

    // Set by the page once the list has made its header, hence the guards below.
    property TaskListViewState listState: null
    property TasksPageState pageState: null
    property bool wideLayout: false
    property bool filterPanelOpen: false
    readonly property bool todoMode: listState?.mode === "todo"

    signal searchTapped()
    signal addTapped()
    // The filter panel opens or closes just under `anchor`.
    signal filterPanelToggled(Item anchor)

    spacing: 10
    topPadding: 8
    bottomPadding: 8

    CompactTopBar {
        objectName: "tasks-top-bar"
        width: parent.width
        title: "工作台"
        titleSize: 15
        showSearch: true
        showPlus: true
        onSearch: root.searchTapped()
        onPlus: root.addTapped()
    }

    HomeTodayBar {
        width: parent.width
        controls: [
            TasksRoundButton {
                objectName: "tasks-filter-funnel"
                icon: "filter_list"
                outlined: (root.listState?.activeFilterCount ?? 0) > 0 || root.filterPanelOpen
                badge: root.listState?.activeFilterCount ?? 0
                onTapped: root.filterPanelToggled(panelAnchor)
            },
            TasksRoundButton {
                objectName: "tasks-mode-toggle"
                icon: root.todoMode ? "timeline" : "checklist"
                tinted: root.todoMode
                tooltip: root.todoMode ? "切回时间轴模式" : "切到 ToDo 模式（最新登记在前）"
                onTapped: root.listState.toggleMode()
            }
        ]
    }

    Item {
        id: panelAnchor
        width: parent.width
        height: 0
    }

    TaskFilterChipsBar {
        visible: (root.listState?.activeFilterCount ?? 0) > 0
        width: parent.width
        chips: root.listState?.activeChips ?? []
        onChipTapped: root.filterPanelToggled(panelAnchor)
        onClearTapped: kind => root.listState.clearFilter(kind)
    }

    TaskSelectionBar {
        visible: root.pageState?.selectMode ?? false
        width: parent.width
        count: root.pageState?.selectedCount ?? 0
        hint: root.wideLayout ? "Ctrl/Shift 点选 · 右键弹批量圆盘" : "点选任务 · 长按弹批量圆盘"
        canShare: root.wideLayout && (root.pageState?.selectedCount ?? 0) > 0
        onSelectAll: root.pageState.selectAllVisible()
        onExit: root.pageState.exitSelectMode()
        onCompleteTapped: root.pageState.completeSelection()
        onDeleteTapped: root.pageState.deleteSelection()
        onShareTapped: root.pageState.shareSelection()
    }

    // Today's duty; it shows nothing while the roster is empty.
    DutyFoldBar {
        width: parent.width
    }

    Item {
        objectName: root.todoMode ? "mode-todo" : "mode-timeline"
        width: parent.width
        height: 24

        Text {
            objectName: "tasks-section-title"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.todoMode ? "ToDo 速记" : "按节点分组"
            color: Theme.palette.ink
            font: Theme.textFont(14, 800)
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                objectName: "tasks-section-count"
                textFormat: Text.PlainText
                text: root.todoMode ? (root.listState?.todoCount ?? 0) + " 条 · 最新登记在前" : (root.listState?.timelineCount ?? 0) + " 条"
                color: Theme.palette.muted
                font: Theme.figureFont(11, 500)
            }
            Repeater {
                model: root.todoMode ? [] : [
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
                        textFormat: Text.PlainText
                        text: legend.modelData.label
                        color: Theme.palette.muted
                        font: Theme.textFont(10, 500)
                    }
                }
            }
        }
    }

    Column {
        objectName: "tasks-empty"
        visible: root.listState?.listEmpty ?? false
        width: parent.width
        spacing: 8
        topPadding: 14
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
            visible: (root.listState?.activeFilterCount ?? 0) > 0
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
            TapArea {
                anchors.fill: parent
                onClicked: root.listState.clearAllFilters()
            }
        }
    }
}
