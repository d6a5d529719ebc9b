pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The calendar of the workbench: the toolbar (view switcher, title, breadcrumb, arrows and
// 今天) over the day, week, month or year board, with the drill panel on the right in the
// desktop layout. The state decides what every part shows.
Item {
    id: root

    property bool forceDesktop: false
    readonly property alias state: boardState
    readonly property bool desktop: boardState.desktopLayout

    objectName: "calendarBoard"

    // The jump dialog of a long press on 今天, over the whole window (the phone's board is
    // as long as its page): any day from 1900 to 2100, opened on the selected day.
    function openJumpPicker() {
        picker.parent = root.Window.window ? root.Window.window.contentItem : root;
        picker.showDateIn(boardState.selectedDate, boardState.jumpFirst, boardState.jumpLast, "跳转到指定日期");
    }

    CalendarBoardState {
        id: boardState
        forceDesktop: root.forceDesktop
        availableWidth: root.width
        onQuickAddTypeRequested: (dayKey, heading) => typeSheet.open(dayKey, heading)
        onModuleEditorRequested: (module, dayKey) => ModuleSheets.showEdit(root, { module: module, preset: { date: dayKey } })
        onModuleRecordRequested: (module, id) => ModuleSheets.showEdit(root, { module: module, recordId: id })
        onFailed: message => AppToast.show(message)
    }

    // ---- Toolbar ----
    Column {
        id: phoneBar
        visible: !root.desktop
        width: root.width
        spacing: 8
        Row {
            width: parent.width
            spacing: 8
            CalSegmentedSwitcher {
                width: parent.width - phoneToday.width - 8
                view: boardState.view
                barHeight: 30
                onPicked: view => boardState.switchView(view)
            }
            CalTodayButton {
                id: phoneToday
                onTapped: boardState.backToday()
                onLongPressed: root.openJumpPicker()
            }
        }
        Item {
            width: parent.width
            height: 40
            CalNavArrow {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                step: -1
                onShifted: step => boardState.shift(step)
            }
            CalTitleBlock {
                anchors.centerIn: parent
                width: parent.width - 80
                centred: true
                title: boardState.title
                subtitle: boardState.subtitle
            }
            CalNavArrow {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onShifted: step => boardState.shift(step)
            }
        }
        CalBreadcrumb {
            anchors.horizontalCenter: parent.horizontalCenter
            view: boardState.view
            year: boardState.crumbYear
            month: boardState.crumbMonth
            dayLabel: boardState.dayLabel
            onPicked: level => boardState.jumpLevel(level)
        }
    }

    Flow {
        id: desktopBar
        visible: root.desktop
        width: root.width
        spacing: 14
        CalSegmentedSwitcher {
            width: 238
            view: boardState.view
            barHeight: 32
            onPicked: view => boardState.switchView(view)
        }
        CalTitleBlock {
            width: 230
            titleSize: 17
            title: boardState.title
            subtitle: boardState.subtitle
        }
        // As wide as the widest breadcrumb (two-digit month, week number), so that the arrows
        // after it keep their place whatever the crumbs say: a second click at the same spot
        // (September to October, say) still lands on the arrow.
        Item {
            width: Math.max(crumbs.implicitWidth, widestCrumbs.implicitWidth)
            height: 34
            CalBreadcrumb {
                id: widestCrumbs
                objectName: "cal-breadcrumb-widest"
                chipName: "cal-crumb-widest"
                anchors.verticalCenter: parent.verticalCenter
                opacity: 0
                enabled: false
                year: 2888
                month: 88
                dayLabel: "第 88 周"
            }
            CalBreadcrumb {
                id: crumbs
                anchors.verticalCenter: parent.verticalCenter
                view: boardState.view
                year: boardState.crumbYear
                month: boardState.crumbMonth
                dayLabel: boardState.dayLabel
                onPicked: level => boardState.jumpLevel(level)
            }
        }
        Row {
            spacing: 8
            CalNavArrow {
                anchors.verticalCenter: parent.verticalCenter
                size: 30
                step: -1
                onShifted: step => boardState.shift(step)
            }
            CalNavArrow {
                anchors.verticalCenter: parent.verticalCenter
                size: 30
                onShifted: step => boardState.shift(step)
            }
            CalTodayButton {
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                onTapped: boardState.backToday()
                onLongPressed: root.openJumpPicker()
            }
        }
    }

    // ---- Main view and drill panel ----
    Item {
        id: mainArea
        anchors.top: root.desktop ? desktopBar.bottom : phoneBar.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: root.desktop ? root.width - 318 - 14 : root.width

        // A new view fades in while rising from 2 % of its height. The day and year boards
        // fill the area (their lists scroll inside them, the year's totals stay in sight);
        // the others scroll with the area.
        Flickable {
            id: scroller
            readonly property bool filled: boardState.view === 0 || boardState.view === 3
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: filled ? height : mainColumn.height + 12
            boundsBehavior: Flickable.StopAtBounds

            Item {
                id: mainColumn
                width: scroller.width
                height: scroller.filled ? scroller.height
                      : boardState.view === 1 ? weekView.implicitHeight : monthView.implicitHeight

                DayViewBoard {
                    id: dayView
                    objectName: "cal-main-day"
                    visible: boardState.view === 0
                    width: parent.width
                    height: scroller.height
                    board: boardState
                    onDeleteAsked: id => {
                        deleteDialog.recordId = id;
                        deleteDialog.ask();
                    }
                }
                WeekViewBoard {
                    id: weekView
                    objectName: "cal-main-week"
                    visible: boardState.view === 1
                    width: parent.width
                    board: boardState
                    phone: !root.desktop
                }
                MonthGridBoard {
                    id: monthView
                    objectName: "cal-main-month"
                    visible: boardState.view === 2
                    width: parent.width
                    board: boardState
                    compact: !root.desktop
                }
                YearHeatBoard {
                    id: yearView
                    objectName: "cal-main-year"
                    visible: boardState.view === 3
                    width: parent.width
                    height: scroller.height
                    board: boardState
                    // Four on a desktop wide enough for cards of 170 pixels or more, fewer (down
                    // to one) on a narrow one so that the month headers and days keep their room;
                    // two on a phone.
                    columns: root.desktop ? Math.max(1, Math.min(4, Math.floor((width + 12) / 182))) : 2
                }
            }
        }

        Connections {
            target: boardState
            property int shownView: boardState.view
            function onChanged() {
                if (shownView === boardState.view)
                    return;
                shownView = boardState.view;
                scroller.contentY = 0;
                arrive.restart();
            }
        }

        ParallelAnimation {
            id: arrive
            NumberAnimation { target: mainColumn; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
            NumberAnimation { target: mainColumn; property: "y"; from: mainColumn.height * 0.02; to: 0; duration: 260; easing.type: Easing.OutCubic }
        }
    }

    GlassContainer {
        objectName: "cal-drill-panel"
        visible: root.desktop
        level: GlassLevel.G2
        radius: 18
        anchors.top: mainArea.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 318
        DrillPanel {
            width: 318
            height: parent.height
            board: boardState
        }
    }

    // ---- Sheets and dialogs ----
    QuickAddTypeSheet {
        id: typeSheet
        onChosen: (module, dayKey) => boardState.openModuleEditor(dayKey, module)
    }

    AppConfirmDialog {
        id: deleteDialog
        property real recordId: 0
        title: "删除行程"
        text: "删除后不可恢复，确定删除这条行程？"
        okText: "删除"
        onAnswered: yes => {
            if (yes)
                boardState.deleteRecord(recordId);
        }
    }

    CalendarCardPicker {
        id: picker
        anchors.fill: parent
        onPicked: (dateTime, timed) => boardState.jumpTo(dateTime)
    }
}
