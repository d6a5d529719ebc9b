pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The searchable record list of one work module: the search field, the count line and the
// records newest first, or the empty state with its create button. A tapped record opens as
// the detail page (pushed), or with inSheet as the record's sheet (the desktop).
Item {
    id: root

    objectName: "module-list-view"
    property string module: "meeting"
    // Space left free under the last row (the narrow layout's tab bar).
    property real bottomSpace: 84
    property bool inSheet: false
    readonly property alias list: listState

    signal recordOpened(real recordId)

    // Opens the form of a new record of the module.
    function createRecord() {
        ModuleSheets.showEdit(root, { module: root.module });
    }
    function openRecord(recordId) {
        root.recordOpened(recordId);
        if (root.inSheet)
            ModuleSheets.showDetail(root, recordId);
        else
            Providers.navigator.push("/module-detail", recordId);
    }

    ModuleListState {
        id: listState
        module: root.module
    }

    Column {
        id: top
        width: parent.width
        spacing: 8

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
                objectName: "module-search"
                x: 36
                width: parent.width - 48
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.palette.ink
                font: Theme.textFont(13, 500)
                clip: true
                selectByMouse: true
                onTextChanged: listState.query = text
            }
            FieldHint {
                input: search
                anchors.fill: search
                text: listState.searchHint
                font: search.font
                verticalAlignment: Text.AlignVCenter
            }
        }
        Text {
            objectName: "module-count"
            textFormat: Text.PlainText
            text: listState.countText
            color: Theme.palette.inkSecondary
            font: Theme.figureFont(12, 600)
        }
    }

    ListView {
        id: rows
        objectName: "module-rows"
        anchors.top: top.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        reuseItems: true
        spacing: 8
        bottomMargin: root.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        visible: !listState.empty
        model: listState.rows
        delegate: ModuleRow {
            width: rows.width
            moduleColor: listState.moduleColor
            onTapped: function(recordId) { root.openRecord(recordId); }
        }
    }

    ModuleEmptyState {
        anchors.top: top.bottom
        anchors.topMargin: 36
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 360)
        visible: listState.empty
        list: listState
        onCreateRequested: root.createRecord()
    }
}
