pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tabs of a multi-stage task: a chevron to the previous stage, one tab per stage with its
// progress, "＋ 阶段", and a chevron to the next. A tab's tap focuses its stage; its long press
// (or a right click) asks for its actions. The chevrons do nothing at either end.
Item {
    id: root

    property TaskDetailStagesState stages: null

    signal addRequested()
    signal actionsRequested(string stageId)

    objectName: "stage-tab-bar"
    implicitHeight: 44

    component Chevron: Item {
        id: chevron

        property string icon
        property bool usable: false

        signal tapped()

        width: 22
        height: 32
        AppIcon {
            anchors.centerIn: parent
            name: chevron.icon
            size: 16
            color: chevron.usable ? Theme.palette.inkSecondary : Theme.palette.inkTertiary
        }
        TapArea {
            anchors.fill: parent
            onClicked: {
                if (chevron.usable)
                    chevron.tapped();
            }
        }
    }

    Chevron {
        id: back
        objectName: "stage-prev"
        anchors.left: parent.left
        y: 0
        icon: "chevron_left"
        usable: root.stages !== null && root.stages.canStepBack
        onTapped: root.stages.focusStage(root.stages.focusedIndex - 1)
    }

    ListView {
        id: tabs
        objectName: "stage-tab-scroll"
        anchors.left: back.right
        width: Math.max(0, Math.min(contentWidth, forward.x - x - addTab.width - 12))
        height: 32
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.stages ? root.stages.stages : null
        currentIndex: root.stages ? root.stages.focusedIndex : -1
        highlightFollowsCurrentItem: false
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)

        delegate: Rectangle {
            id: tab

            required property string stageId
            required property string name
            required property int stageIndex
            required property int percent
            required property bool focused

            objectName: "stage-tab-" + tab.stageId
            width: Math.min(160, tabRow.implicitWidth + 22)
            height: 32
            radius: 16
            color: tab.focused ? Theme.palette.primary : Theme.palette.glass2Fill
            border.width: tab.focused ? 0 : 1
            border.color: Theme.palette.hairline

            Row {
                id: tabRow
                anchors.centerIn: parent
                width: Math.min(implicitWidth, tab.width - 22)
                spacing: 4
                Text {
                    id: tabName
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 160 - 22 - percentText.implicitWidth - 4)
                    textFormat: Text.PlainText
                    text: tab.name
                    elide: Text.ElideRight
                    color: tab.focused ? "white" : Theme.palette.inkSecondary
                    font: Theme.textFont(12, 700)
                }
                Text {
                    id: percentText
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: tab.percent + "%"
                    color: tab.focused ? Theme.withOpacity("white", 0.85) : Theme.palette.inkTertiary
                    font: Theme.textFont(10, 600)
                }
            }
            TapArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse && mouse.button === Qt.RightButton)
                        root.actionsRequested(tab.stageId);
                    else
                        root.stages.focusStage(tab.stageIndex);
                }
                onPressAndHold: root.actionsRequested(tab.stageId)
            }
        }
    }

    Rectangle {
        id: addTab
        objectName: "stage-add-tab"
        anchors.left: tabs.right
        anchors.leftMargin: 6
        width: addLabel.implicitWidth + 20
        height: 32
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.inkTertiary, 0.45)
        Text {
            id: addLabel
            anchors.centerIn: parent
            text: "＋ 阶段"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 600)
        }
        TapArea {
            anchors.fill: parent
            onClicked: root.addRequested()
        }
    }

    Chevron {
        id: forward
        objectName: "stage-next"
        anchors.right: parent.right
        icon: "chevron_right"
        usable: root.stages !== null && root.stages.canStepForward
        onTapped: root.stages.focusStage(root.stages.focusedIndex + 1)
    }
}
