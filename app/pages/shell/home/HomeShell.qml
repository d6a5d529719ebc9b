import QtQuick
import Ledra

// The home screen. Wider than 420 it is the desktop shell; otherwise the five tabs
// with the page of the selected one, the glass tab bar, the new-task button on the first
// tab and the banner of files shared into the application.
Item {
    id: shell

    property int initialTab: 0
    readonly property bool desktop: width > 420
    // The tab pages are built only once the shell has a width that calls for them: a shell is
    // made before it is sized, and a wide one must not build the task tab on its way.
    readonly property bool mobile: width > 0 && !desktop
    readonly property var tabs: [
        { label: "首页", icon: "home" },
        { label: "记录", icon: "checklist" },
        { label: "日历", icon: "calendar_today" },
        { label: "统计", icon: "bar_chart" },
        { label: "我的", icon: "person_outline" }
    ]

    objectName: "homeShell"

    // Opens the short new-task form of the task edit sheet.
    function openNewTask() {
        const tasks = tabPage.item as TasksPage;
        if (tasks)
            tasks.openTaskEditSheet(true);
    }

    // Opens the sheet a launcher shortcut asked for and reports its closing; when no sheet
    // could open, the shortcut sheet counts as closed at once.
    function openShortcutSheet(sheet: var) {
        if (sheet)
            sheet.closed.connect(shellState.shortcutSheetClosed);
        else
            shellState.shortcutSheetClosed();
    }

    HomeShellState {
        id: shellState
        onMinimalTaskSheetRequested: shell.openShortcutSheet(TaskSheets.showTaskEdit(shell, { minimal: true }))
        onRecordSheetRequested: shell.openShortcutSheet(RecordSheets.showRecordSheet(shell))
    }

    // The due reminders of the home screen; the card lies over whatever page, sheet or
    // dialog is open.
    FgReminderController {
        host: shell
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
    }

    Component {
        id: tasksTab
        TasksPage {
            bottomInset: 76
        }
    }


    Component.onCompleted: {
        shellState.tabIndex = shell.initialTab;
        shellState.pullPendingShortcut();
    }

    RootBackGuard {
        Loader {
            id: desktopPlace
            objectName: "desktopShellPlace"
            anchors.fill: parent
            visible: shell.desktop
            active: shell.desktop
            // By address: the desktop's types are read only when the window is wide enough.
            source: "../desktop/DesktopShell.qml"
        }
        // The desktop frame shows the banner of files shared into the program as well.
        Binding {
            target: desktopPlace.item
            property: "sharedFileCount"
            value: shellState.sharedFileCount
            when: desktopPlace.status === Loader.Ready
        }
        Connections {
            target: desktopPlace.item
            ignoreUnknownSignals: true
            function onShareInRequested() {
                shellState.openShareIn();
            }
        }

        AppPageBackground {
            objectName: "mobileShell"
            anchors.fill: parent
            visible: !shell.desktop
            cachedPicture: true

            AppPageBackgroundScope {
                anchors.fill: parent

                ShareInBanner {
                    id: banner
                    width: parent.width
                    count: shellState.sharedFileCount
                    onTapped: shellState.openShareIn()
                }

                Item {
                    id: tabArea
                    anchors.top: banner.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width

                    HomeTabSlide {
                        width: tabArea.width
                        height: tabArea.height
                        shown: shell.mobile && shellState.tabIndex === 0
                        Loader {
                            id: tabPage
                            objectName: "homeTabPage"
                            anchors.fill: parent
                            active: parent.present
                            sourceComponent: tasksTab
                        }
                    }

                    HomeTabSlide {
                        width: tabArea.width
                        height: tabArea.height
                        shown: shell.mobile && shellState.tabIndex === 1
                        Loader {
                            id: recordsTab
                            objectName: "homeRecordsTab"
                            anchors.fill: parent
                            active: parent.present
                            source: "../../records/list/RecordsPage.qml"
                        }
                        Binding { target: recordsTab.item; property: "bottomInset"; value: 76 }
                    }
                    HomeTabSlide {
                        width: tabArea.width
                        height: tabArea.height
                        shown: shell.mobile && shellState.tabIndex === 2
                        Loader {
                            anchors.fill: parent
                            active: parent.present
                            source: "../../calendar/board/CalendarPage.qml"
                        }
                    }
                    HomeTabSlide {
                        width: tabArea.width
                        height: tabArea.height
                        shown: shell.mobile && shellState.tabIndex === 3
                        Loader {
                            id: statsTab
                            objectName: "homeStatsTab"
                            anchors.fill: parent
                            active: parent.present
                            source: "../../calendar/stats/StatsPage.qml"
                        }
                        Binding { target: statsTab.item; property: "bottomInset"; value: 76 }
                    }
                    HomeTabSlide {
                        width: tabArea.width
                        height: tabArea.height
                        shown: shell.mobile && shellState.tabIndex === 4
                        Loader {
                            objectName: "homeProfileTab"
                            anchors.fill: parent
                            active: parent.present
                            source: "../../account/ProfilePage.qml"
                        }
                    }
                }
            }

            GlassContainer {
                objectName: "home-glass-tab-bar"
                level: GlassLevel.G3
                radius: 20
                width: parent.width
                height: 70
                anchors.bottom: parent.bottom

                Row {
                    anchors.fill: parent
                    HomeTabCell {
                        objectName: "home-tab-0"
                        width: parent.width / 5
                        label: shell.tabs[0].label
                        icon: shell.tabs[0].icon
                        selected: shellState.tabIndex === 0
                        onTapped: shellState.tabIndex = 0
                    }
                    HomeTabCell {
                        objectName: "home-tab-1"
                        width: parent.width / 5
                        label: shell.tabs[1].label
                        icon: shell.tabs[1].icon
                        selected: shellState.tabIndex === 1
                        onTapped: shellState.tabIndex = 1
                    }
                    HomeTabCell {
                        objectName: "home-tab-2"
                        width: parent.width / 5
                        label: shell.tabs[2].label
                        icon: shell.tabs[2].icon
                        selected: shellState.tabIndex === 2
                        onTapped: shellState.tabIndex = 2
                    }
                    HomeTabCell {
                        objectName: "home-tab-3"
                        width: parent.width / 5
                        label: shell.tabs[3].label
                        icon: shell.tabs[3].icon
                        selected: shellState.tabIndex === 3
                        onTapped: shellState.tabIndex = 3
                    }
                    HomeTabCell {
                        objectName: "home-tab-4"
                        width: parent.width / 5
                        label: shell.tabs[4].label
                        icon: shell.tabs[4].icon
                        selected: shellState.tabIndex === 4
                        onTapped: shellState.tabIndex = 4
                    }
                }
            }

            Rectangle {
                objectName: "home-new-task"
                visible: shellState.tabIndex === 0
                width: 58
                height: 58
                radius: 29
                x: 18
                y: parent.height - 76 - height - 12
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.brandGradientStart() }
                    GradientStop { position: 1; color: Theme.brandGradientEnd() }
                }
                Accessible.name: "新增任务"
                Accessible.role: Accessible.Button
                AppIcon {
                    anchors.centerIn: parent
                    name: "add"
                    size: 28
                    color: Theme.brandGlyphColor()
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: shell.openNewTask()
                }
            }
        }

        GuestFirstRunGuide {
            anchors.fill: parent
        }
    }
}
