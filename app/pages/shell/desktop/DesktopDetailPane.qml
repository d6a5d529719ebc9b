import QtQuick
import Ledra

// The right-hand column of the desktop shell, filling the width the other two leave: the
// screen of the chosen section under its header, or on the workbench the task chosen in the
// middle column (its breadcrumb over the task's detail) and, with no task, the empty
// state. While the middle column is hidden the pane restore buttons sit at its top right.
Item {
    id: root

    objectName: "detail-pane"

    DesktopShellState {
        id: shellState
    }

    DesktopDetailPaneState {
        id: paneState
    }

    property string loadedSection: ""
    readonly property bool showsTask: paneState.workbench && paneState.taskShown
    // A task has shown on the workbench: its detail stays made from then on.
    property bool taskBodyMade: false
    onShowsTaskChanged: {
        if (showsTask)
            taskBodyMade = true;
    }
    // The shown section's screen is complete (always on the workbench). While a section's
    // screen is being made the pane shows its header over its plain background.
    readonly property bool sectionReady: paneState.workbench
                                         || (sectionBody.status === Loader.Ready && loadedSection === paneState.section)

    function loadBody() {
        const shown = paneState.workbench ? "" : paneState.section;
        if (shown === loadedSection)
            return;
        loadedSection = shown;
        if (shown === "")
            sectionBody.source = "";
        else
            sectionBody.setSource(paneState.bodyUrl, paneState.bodyProperties);
    }

    Connections {
        target: paneState
        function onChanged() { root.loadBody(); }
    }

    // ---- Sections other than the workbench ----

    Item {
        objectName: "detail-section"
        anchors.fill: parent
        anchors.margins: 22
        visible: !paneState.workbench

        Column {
            id: sectionHeader
            width: parent.width - (shellState.midCollapsed ? restoreInHeader.width + 12 : 0)
            spacing: 4

            Text {
                objectName: "detail-section-title"
                width: parent.width
                textFormat: Text.PlainText
                text: paneState.title
                color: Theme.palette.ink
                font: Theme.textFont(24, 800)
                elide: Text.ElideRight

                // A module section adds a record of its module.
                DesktopRoundButton {
                    objectName: "detail-module-add"
                    visible: paneState.moduleSection
                    x: Math.min(parent.contentWidth + 12, parent.width - width)
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "add"
                    onTapped: {
                        const list = sectionBody.item as ModuleListView;
                        if (list)
                            list.createRecord();
                    }
                }
            }
            Text {
                objectName: "detail-section-caption"
                width: parent.width
                textFormat: Text.PlainText
                text: paneState.caption
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12.5, 500)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        DesktopPaneRestoreToggles {
            id: restoreInHeader
            anchors.right: parent.right
            anchors.top: parent.top
            visible: shellState.midCollapsed
        }

        // The section's own screen in its desktop form, made afresh when the section changes.
        // It is made a part at a time between frames (a whole page at once would hold the
        // window up), and shows only once complete: never half made. Leaving a section drops
        // its screen at once, made or not.
        Loader {
            id: sectionBody
            objectName: "detail-section-body"
            anchors.top: sectionHeader.bottom
            anchors.topMargin: 18
            anchors.bottom: parent.bottom
            width: parent.width
            asynchronous: true
            visible: status === Loader.Ready
            Component.onCompleted: root.loadBody()
        }
    }

    // ---- The workbench ----

    Item {
        objectName: "detail-task"
        anchors.fill: parent
        anchors.margins: 22
        visible: paneState.workbench && paneState.taskShown

        Item {
            id: crumbLine
            width: parent.width
            height: 34

            Text {
                objectName: "detail-breadcrumb"
                anchors.left: parent.left
                anchors.right: crumbToggles.visible ? crumbToggles.left : parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: paneState.breadcrumb
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            DesktopPaneRestoreToggles {
                id: crumbToggles
                anchors.right: parent.right
                visible: shellState.midCollapsed
            }
        }

        // The chosen task's own detail, raised; deleting it empties the pane. It is made when
        // the first task is chosen, not at the start (which shows no task), and kept from then
        // on, so that choosing another task only changes what it shows. Loaded by address, so
        // that its types are read only then too, and made a part at a time between frames (in
        // one go it would hold the window up); it shows once complete.
        Loader {
            id: taskBody
            objectName: "detail-task-body-place"
            anchors.top: crumbLine.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            active: root.showsTask || root.taskBodyMade
            asynchronous: true
            visible: status === Loader.Ready
            source: "../../tasks/detail/TaskDetailBody.qml"
            onLoaded: item.objectName = "detail-task-body"
        }
        Binding { target: taskBody.item; property: "elevated"; value: true }
        Binding { target: taskBody.item; property: "taskId"; value: paneState.taskId }
        Binding { target: taskBody.item; property: "receiving"; value: root.showsTask }
        Connections {
            target: taskBody.item
            ignoreUnknownSignals: true
            function onDeleted() { paneState.taskDeleted(); }
        }
    }

    Item {
        objectName: "detail-empty"
        anchors.fill: parent
        visible: paneState.workbench && !paneState.taskShown

        // The empty state sits centred in the height that the duty ledger leaves; a long
        // ledger scrolls with it.
        Flickable {
            id: emptyScroll
            anchors.fill: parent
            contentHeight: emptyPlace.height + (dutyLedger.visible ? dutyLedger.height + 22 : 0)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Item {
                id: emptyPlace
                width: emptyScroll.width
                height: Math.max(emptyColumn.implicitHeight + 120,
                                 emptyScroll.height - (dutyLedger.visible ? dutyLedger.height + 22 : 0))
            }

            DutyLedgerCard {
                id: dutyLedger
                objectName: "detail-duty-ledger"
                anchors.top: emptyPlace.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(emptyScroll.width - 44, 720)
                height: implicitHeight
                collapsible: false
            }

            Column {
                id: emptyColumn
                anchors.centerIn: emptyPlace
                width: Math.min(parent.width - 48, 360)
                spacing: 12

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64
                    height: 64
                    radius: 32
                    color: Theme.withOpacity(Theme.palette.primary, Theme.dark ? 0.18 : 0.10)
                    border.width: 1
                    border.color: Theme.withOpacity(Theme.palette.primary, 0.22)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "view_quilt"
                        size: 28
                        color: Theme.palette.primary
                    }
                }
                Text {
                    objectName: "detail-empty-text"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: paneState.emptyText
                    color: Theme.palette.ink
                    font: Theme.textFont(16, 700)
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "任务详情将在右侧主舞台展开：字段 / 清单 / 附件 / 小结"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(12.5, 500)
                }
            }
        }

        DesktopPaneRestoreToggles {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 22
            visible: shellState.midCollapsed
        }
    }
}
