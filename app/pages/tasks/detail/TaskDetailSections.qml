pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The body of the task detail between the header and the action bar. A single-stage task
// shows its custom fields card and its section list; a multi-stage task shows the stage tabs,
// the custom fields card and a strip of stage cards, each with the stage's own section list.
// The stage dialogs open from here.
Item {
    id: root

    property real taskId: 0
    property bool elevated: false
    // False while the detail is not shown: it then takes no dropped or pasted files.
    property bool receiving: true

    objectName: "detail-sections"
    implicitHeight: body.implicitHeight

    function openOverlay(component: Component, properties: var): Item {
        const window = root.Window.window;
        if (!window)
            return null;
        const all = properties;
        all.width = window.contentItem.width;
        all.height = window.contentItem.height;
        return component.createObject(window.contentItem, all) as Item;
    }

    function askAdd() {
        const dialog = openOverlay(nameDialog, { title: "新增阶段", okText: "添加", hint: "如：筹备期",
                                                  name: stagesState.nextStageName }) as TaskDetailStageNameDialog;
        if (!dialog)
            return;
        dialog.named.connect(text => stagesState.addStage(text));
        dialog.answered.connect(() => dialog.destroy());
        dialog.ask();
    }

    function askActions(stageId: string) {
        const sheet = openOverlay(actionsSheet, { stageName: stagesState.stageName(stageId),
                                                   canDelete: stagesState.stageCount >= 2 }) as TaskDetailStageActions;
        if (sheet)
            sheet.chosen.connect(action => action === "rename" ? root.askRename(stageId) : root.askDelete(stageId));
    }

    function askRename(stageId: string) {
        const current = stagesState.stageName(stageId);
        const dialog = openOverlay(nameDialog, { title: "重命名阶段", okText: "保存", hint: "阶段名称",
                                                  name: current }) as TaskDetailStageNameDialog;
        if (!dialog)
            return;
        dialog.named.connect(text => stagesState.renameStage(stageId, text));
        dialog.answered.connect(() => dialog.destroy());
        dialog.ask();
    }

    function askDelete(stageId: string) {
        const target = stagesState.deleteTargetName(stageId);
        if (target.length === 0)
            return;
        const dialog = openOverlay(deleteDialog, {
            title: "删除「" + stagesState.stageName(stageId) + "」",
            text: "该阶段的子任务、附件、通知清单与工作小结将迁移到「" + target + "」，不会丢失。确定删除？"
        }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                stagesState.deleteStage(stageId);
        });
        dialog.ask();
    }

    TaskDetailStagesState {
        id: stagesState
        taskId: root.taskId
        toast: AppToast
    }

    // Files dropped on the window or pasted become attachments of the task (the focused
    // stage's in a multi-stage task); the scrim shows while files hover.
    TaskDetailImportState {
        id: importState
        taskId: root.taskId
        receiving: root.receiving
        focusedStageId: stagesState.multi ? stagesState.focusedStageId : ""
        toast: AppToast
    }

    // A stage card is 380 wide with a gap of 18, narrower on a strip that is not that wide, so
    // that the card in view always shows whole.
    readonly property real stageCardWidth: Math.min(380, body.width)
    readonly property real stageItemWidth: root.stageCardWidth + 18

    // The highlighted tab is always a stage whose card shows whole. A stage focused from the
    // tabs, the chevrons, or by adding or deleting a stage brings its card into view; any
    // other move of the strip (the clerk's dragging, flicking or wheel, the strip changing
    // size or losing a card) focuses the stage at its start. The strip's moves made here are
    // not reported back, and a focus reported by the strip does not move it again.
    readonly property int focusedIndex: stagesState.focusedIndex
    property bool placingStrip: false
    property bool followingStrip: false
    onFocusedIndexChanged: {
        if (!root.followingStrip)
            root.showFocusedCard();
    }

    function showFocusedCard() {
        const strip = stripView.itemAt(0) as ListView;
        if (!strip || strip.dragging || strip.count === 0)
            return;
        // The focused stage is shown from here on; a move of the strip noted before is not
        // taken up after it.
        reportLater.stop();
        const offset = strip.contentX - strip.originX;
        const start = stagesState.stripStartFor(offset, strip.width, root.stageItemWidth, root.stageCardWidth);
        if (Math.abs(offset - start * root.stageItemWidth) < 0.5)
            return;
        root.placingStrip = true;
        strip.positionViewAtIndex(start, ListView.Beginning);
        root.placingStrip = false;
    }

    function reportStrip() {
        const strip = stripView.itemAt(0) as ListView;
        if (!strip)
            return;
        root.followingStrip = true;
        stagesState.stripScrolled(strip.contentX - strip.originX, root.stageItemWidth);
        root.followingStrip = false;
    }

    // The strip's moves and changes are taken up once the change in hand is through (a card
    // leaving the strip moves it while the stages are being rebuilt).
    Timer { id: reportLater; interval: 0; onTriggered: root.reportStrip() }
    Timer { id: placeLater; interval: 0; onTriggered: root.showFocusedCard() }

    Component { id: nameDialog; TaskDetailStageNameDialog {} }
    Component { id: actionsSheet; TaskDetailStageActions {} }
    Component {
        id: deleteDialog
        AppConfirmDialog {
            objectName: "stage-delete-dialog"
            okText: "删除"
            okKey: "stage-delete-confirm"
            cancelKey: "stage-delete-cancel"
        }
    }

    Column {
        id: body
        width: parent.width

        TaskDetailStageTabBar {
            visible: stagesState.multi
            width: parent.width
            height: visible ? implicitHeight + 10 : 0
            stages: stagesState
            onAddRequested: root.askAdd()
            onActionsRequested: stageId => root.askActions(stageId)
        }

        TaskDetailFieldsCard {
            width: parent.width
            taskId: root.taskId
            elevated: root.elevated
        }

        // Only the shown mode is made.
        Repeater {
            model: stagesState.multi ? 0 : 1

            TaskDetailSectionList {
                width: body.width
                taskId: root.taskId
                elevated: root.elevated
            }
        }

        Repeater {
            id: stripView
            model: stagesState.multi ? 1 : 0

            ListView {
                id: strip
                objectName: "stage-pageview"
                width: body.width
                height: 640
                orientation: ListView.Horizontal
                snapMode: ListView.SnapToItem
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                clip: true
                // No current item: the view never scrolls to one of its own accord.
                currentIndex: -1
                model: stagesState.stages
                // Room after the last card, so that every card can rest at the strip's start
                // and no card shows cut at its left edge.
                rightMargin: Math.max(0, width - root.stageItemWidth)
                onContentXChanged: {
                    if (!root.placingStrip)
                        reportLater.start();
                }
                onWidthChanged: placeLater.start()
                onCountChanged: placeLater.start()
                Component.onCompleted: placeLater.start()

                delegate: TaskDetailStageCard {
                    required stageId
                    required name
                    required focused
                    required percent
                    required pillText
                    required pillTone
                    required countsLine

                    width: root.stageItemWidth
                    cardWidth: root.stageCardWidth
                    height: strip.height
                    taskId: root.taskId
                    elevated: root.elevated
                }
            }
        }
    }

    TaskDetailDropScrim {
        anchors.fill: body
        shown: importState.dropHover
    }
}
