pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "筛选条件": the category, status and department chips with their counts, over a barrier
// that closes the panel. Chip taps set the filter and leave the panel open.
Item {
    id: root

    property TaskListViewState listState: null
    property real panelY: 0

    signal closeRequested()

    Rectangle {
        objectName: "tasks-filter-panel-barrier"
        anchors.fill: parent
        color: Qt.rgba(0.05, 0.09, 0.2, 0.28)
        MouseArea {
            anchors.fill: parent
            onClicked: root.closeRequested()
        }
    }

    component ChipGroup: Column {
        id: group
        property string title
        property var chips: []
        property color tone
        signal chosen(int index)
        width: parent ? parent.width : 0
        spacing: 6

        Text {
            textFormat: Text.PlainText
            text: group.title
            color: Theme.palette.muted
            font: Theme.textFont(11, 600)
        }
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: group.chips
                Rectangle {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "chip-" + index
                    width: chipRow.implicitWidth + 20
                    height: 28
                    radius: 14
                    color: modelData.selected ? group.tone : Theme.palette.controlFill
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        Text {
                            textFormat: Text.PlainText
                            text: chip.modelData.label
                            color: chip.modelData.selected ? Theme.colorScheme.onPrimary : Theme.palette.ink
                            font: Theme.textFont(12, 600)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: String(chip.modelData.count)
                            color: chip.modelData.selected ? Theme.colorScheme.onPrimary : Theme.palette.muted
                            font: Theme.figureFont(11, 500)
                        }
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: group.chosen(chip.index)
                    }
                }
            }
        }
    }

    GlassContainer {
        objectName: "tasks-filter-panel"
        x: 16
        y: root.panelY
        width: root.width - 32
        level: GlassLevel.G3
        radius: 18
        padding: 14

        // Taps on the panel do not reach the barrier.
        MouseArea {
            anchors.fill: parent
            z: -1
        }

        Column {
            width: parent.width
            spacing: 12

            Item {
                width: parent.width
                height: 24
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "筛选条件"
                    color: Theme.palette.ink
                    font: Theme.textFont(14, 800)
                }
                Item {
                    objectName: "tasks-filter-panel-close"
                    anchors.right: parent.right
                    width: 24
                    height: 24
                    AppIcon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 18
                        color: Theme.palette.inkSecondary
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: root.closeRequested()
                    }
                }
            }

            ChipGroup {
                objectName: "tasks-category-chips"
                title: "类目"
                tone: Theme.palette.primary
                chips: root.listState ? root.listState.categoryChips : []
                onChosen: index => root.listState.chooseCategory(index)
            }
            ChipGroup {
                objectName: "tasks-status-filter"
                title: "完成情况"
                tone: Theme.palette.success
                chips: root.listState ? root.listState.statusChips : []
                onChosen: index => root.listState.chooseStatus(index)
            }
            ChipGroup {
                objectName: "tasks-dept-filter"
                visible: chips.length > 0
                title: "科室"
                tone: Theme.palette.warning
                chips: root.listState ? root.listState.departmentChips : []
                onChosen: index => root.listState.chooseDepartment(index)
            }
            Text {
                objectName: "tasks-panel-clear"
                visible: root.listState !== null && root.listState.activeFilterCount > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: "清除筛选"
                color: Theme.palette.primary
                font: Theme.textFont(13, 700)
                TapArea {
                    anchors.fill: parent
                    onClicked: root.listState.clearAllFilters()
                }
            }
        }
    }
}
