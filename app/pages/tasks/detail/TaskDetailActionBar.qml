import QtQuick
import Ledra

// The task detail's action bar: "编辑" and "办结" while the task is open, "撤销办结" and
// "删除" once it is done. "删除" asks first and then moves the task to the recycle bin;
// deleted() follows, and the host pops its page or clears its pane.
Item {
    id: root

    property real taskId: 0
    property bool elevated: false

    signal deleted()

    objectName: "detail-action-bar"
    implicitWidth: buttons.implicitWidth
    implicitHeight: buttons.implicitHeight

    function confirmDelete() {
        const window = root.Window.window;
        if (!window)
            return;
        const dialog = deleteDialog.createObject(window.contentItem) as AppConfirmDialog;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                detail.moveToRecycleBin();
        });
        dialog.ask();
    }

    TaskDetailState {
        id: detail
        taskId: root.taskId
        toast: AppToast
        onDeleted: root.deleted()
    }

    Component {
        id: deleteDialog
        AppConfirmDialog {
            objectName: "detail-delete-dialog"
            title: "删除任务"
            text: "删除后进入回收站，30 天内可恢复。确定删除这项任务？"
            okText: "删除"
            okKey: "detail-delete-confirm"
            cancelKey: "detail-delete-cancel"
        }
    }

    Row {
        id: buttons
        anchors.centerIn: parent
        spacing: 9

        TaskDetailActionButton {
            objectName: detail.done ? "detail-action-undo" : "detail-action-edit"
            elevated: root.elevated
            kind: detail.done ? "main" : "plain"
            text: detail.done ? "撤销办结" : "编辑"
            icon: detail.done ? "replay" : ""
            onTapped: {
                if (detail.done)
                    detail.undoDone();
                else
                    TaskSheets.showTaskEdit(root, { taskId: root.taskId });
            }
        }
        TaskDetailActionButton {
            objectName: detail.done ? "detail-action-delete" : "detail-action-done"
            elevated: root.elevated
            kind: detail.done ? "danger" : "main"
            text: detail.done ? "删除" : "办结"
            icon: detail.done ? "" : "check"
            onTapped: {
                if (detail.done)
                    root.confirmDelete();
                else
                    detail.complete();
            }
        }
    }
}
