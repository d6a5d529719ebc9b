pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The top of the gathered files: the note, the search field, the filter chips and the count.
Column {
    id: root

    property KnowledgeViewState view

    function clearSearch() {
        search.text = "";
        chips.positionViewAtBeginning();
    }

    spacing: 10
    bottomPadding: 4

    Text {
        width: parent.width
        text: "任务与模块记录的附件、打了「依据」标签的文件自动归集于此，作为工作中的依据与上级指示来源"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 500)
        wrapMode: Text.Wrap
    }
    Rectangle {
        width: parent.width
        height: 38
        radius: 12
        color: Theme.palette.controlFill
        border.width: 1
        border.color: search.activeFocus ? Theme.palette.primary : Theme.palette.hairline
        AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; name: "search"; size: 17; color: Theme.palette.inkTertiary }
        OneLineInput {
            id: search
            objectName: "knowledge-search"
            x: 36
            width: parent.width - 48
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.palette.ink
            font: Theme.textFont(13, 500)
            clip: true
            selectByMouse: true
            onTextChanged: if (root.view) root.view.search = text
        }
        FieldHint {
            input: search
            anchors.fill: search
            text: "搜索依据文件 / 附件…"
            font: search.font
            verticalAlignment: Text.AlignVCenter
        }
    }
    ListView {
        id: chips
        objectName: "knowledge-chips"
        width: parent.width
        height: 30
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.view ? root.view.chips : []
        delegate: ChoiceChip {
            required property var modelData
            required property int index
            objectName: "knowledge-chip-" + index
            label: modelData.label
            on: modelData.selected
            onTapped: if (root.view) root.view.filter = modelData.key
        }
    }
    Text {
        objectName: "knowledge-count"
        textFormat: Text.PlainText
        text: root.view ? root.view.countText : ""
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12, 600)
    }
}
