pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The page of the route "/task-detail": "任务详情" with a back button over the task's
// detail, or a spinner while the task loads, "加载失败：" with the failure, or "任务不存在"
// for an id that no task has. After "删除" the page closes.
AppPageBackground {
    id: root

    property real taskId: 0

    objectName: "task-detail-page"
    safeArea: true
    focus: true

    Keys.onEscapePressed: Providers.navigator.back()
    Keys.onBackPressed: Providers.navigator.back()

    TaskDetailState {
        id: detail
        taskId: root.taskId
    }

    Item {
        id: titleRow
        x: 14
        y: 8
        width: parent.width - 28
        height: 34

        RoundGlassButton {
            objectName: "detail-back"
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back_ios_new"
            iconSize: 12
            onTapped: Providers.navigator.pop()
        }
        Text {
            objectName: "detail-page-title"
            anchors.centerIn: parent
            text: "任务详情"
            color: Theme.palette.ink
            font: Theme.textFont(14.5, 800)
        }
    }

    Item {
        id: stage
        anchors.top: titleRow.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.bottomMargin: 14

        ReportSpinner {
            anchors.centerIn: parent
            visible: detail.phase === "loading"
        }
        Text {
            objectName: "detail-error"
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: detail.phase === "error"
            textFormat: Text.PlainText
            text: detail.errorText
            color: Theme.palette.inkSecondary
            font: Theme.textFont(13, 500)
        }
        Text {
            objectName: "detail-missing"
            anchors.centerIn: parent
            visible: detail.phase === "missing"
            text: "任务不存在"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(14, 600)
        }

        // Made once the task is there.
        Repeater {
            model: detail.phase === "ready" ? 1 : 0

            TaskDetailBody {
                width: stage.width
                height: stage.height
                taskId: root.taskId
                onDeleted: Providers.navigator.pop()
            }
        }
    }
}
