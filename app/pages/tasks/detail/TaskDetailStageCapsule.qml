pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "单 | 多": whether the task is worked through in one stage or several. Going back to a single
// stage while a later stage holds content is refused with a shake (TaskDetailStagesState).
Item {
    id: root

    property real taskId: 0

    objectName: "stage-mode-capsule"
    implicitWidth: pill.width
    implicitHeight: pill.height

    TaskDetailStagesState {
        id: stagesState
        taskId: root.taskId
        toast: AppToast
        onRefused: shake.restart()
    }

    SequentialAnimation {
        id: shake
        NumberAnimation { target: pill; property: "x"; from: 0; to: -5; duration: 88; easing.type: Easing.OutCubic }
        NumberAnimation { target: pill; property: "x"; from: -5; to: 5; duration: 175; easing.type: Easing.OutCubic }
        NumberAnimation { target: pill; property: "x"; from: 5; to: 0; duration: 87; easing.type: Easing.OutCubic }
    }

    Rectangle {
        id: pill
        width: segments.width + 4
        height: 24
        radius: 12
        color: Theme.palette.glass2Fill
        border.width: 1
        border.color: Theme.palette.hairline

        Row {
            id: segments
            x: 2
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: [false, true]

                Rectangle {
                    id: segment

                    required property bool modelData
                    readonly property bool chosen: stagesState.multi === segment.modelData

                    objectName: segment.modelData ? "stage-mode-multi" : "stage-mode-single"
                    width: 26
                    height: 20
                    radius: 10
                    color: segment.chosen ? Theme.palette.primary : "transparent"
                    Behavior on color { ColorAnimation { duration: 200 } }

                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: segment.modelData ? "多" : "单"
                        color: segment.chosen ? "white" : Theme.palette.inkSecondary
                        font: Theme.textFont(11, 700)
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: stagesState.pickMode(segment.modelData)
                    }
                }
            }
        }
    }
}
