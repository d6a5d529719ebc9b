pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The weekly report view: the input stage, then the editor of the generated draft, in one
// scrolling list whose rows are the draft's blocks. Shown by WeeklyPage and, embedded, by the
// desktop detail pane (where leaving discards the draft without asking).
Item {
    id: root

    property bool embedded: false
    property ReportServices services: ReportScreens.services
    readonly property WeeklyViewState weekly: weeklyState
    readonly property real columnWidth: Math.min(width - 32, 760)
    // Dialogs and sheets cover the whole window, not only the view.
    readonly property Item overlay: root.Window.window ? root.Window.window.contentItem : root

    objectName: "weekly-view"

    WeeklyViewState {
        id: weeklyState
        services: root.services
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    ReportSpinner {
        objectName: "weekly-loading"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        size: 26
        visible: weeklyState.loading
    }

    // Input stage: one scrolling column.
    Flickable {
        id: inputScroll
        objectName: "weekly-input-scroll"
        anchors.fill: parent
        visible: !weeklyState.loading && !weeklyState.editing
        contentHeight: inputStage.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        WeeklyInputStage {
            id: inputStage
            x: (inputScroll.width - width) / 2
            y: 8
            width: root.columnWidth
            view: weeklyState
            onPickStartRequested: root.pickDay(true)
            onPickEndRequested: root.pickDay(false)
            onTemplateRequested: root.openTemplate()
        }
    }

    // Editor stage: the tool bar over the draft's blocks.
    WeeklyEditorBar {
        id: editorBar
        x: (root.width - width) / 2
        y: 8
        width: root.columnWidth
        visible: weeklyState.editing
        onBackRequested: root.backToInput()
        onAddRequested: weeklyState.addBodyBlock()
        onPolishRequested: {
            list.forceActiveFocus();
            polishLoader.active = true;
            weeklyState.openPolish((polishLoader.item as PolishFlow).flow);
        }
        onExportRequested: weeklyState.exportWord()
    }

    ListView {
        id: list
        objectName: "weekly-list"
        anchors.top: editorBar.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: weeklyState.editing
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 32
        model: weeklyState.blocks
        delegate: Item {
            id: row
            required property int index
            required property string kind
            required property string kindLabel
            required property string blockText
            required property bool deletable
            required property bool heading
            width: list.width
            height: card.implicitHeight
            WeeklyBlockCard {
                id: card
                x: (parent.width - width) / 2
                width: root.columnWidth
                index: row.index
                kind: row.kind
                kindLabel: row.kindLabel
                blockText: row.blockText
                deletable: row.deletable
                heading: row.heading
                view: weeklyState
            }
        }
    }

    // The date picker is made when a date button is first tapped: its cards paint their label
    // shadows as they are made, which would lengthen every opening of the view.
    property bool pickingStart: true
    function pickDay(start: bool) {
        root.pickingStart = start;
        pickerLoader.active = true;
        const picker = pickerLoader.item as CalendarCardPicker;
        picker.model.now = weeklyState.now();
        picker.show(start ? weeklyState.startDate : weeklyState.endDate, false, 1);
    }

    Loader {
        id: pickerLoader
        active: false
        source: Qt.resolvedUrl("../../../design_system/CalendarCardPicker.qml")
        onLoaded: item.parent = root.overlay
    }

    Connections {
        target: pickerLoader.item
        function onPicked(dateTime) {
            if (root.pickingStart)
                weeklyState.pickStart(dateTime);
            else
                weeklyState.pickEnd(dateTime);
        }
    }

    // The template dialog, the polish flow and the unsaved-draft question are made when first
    // asked for. Made hidden with the view they would still have every text laid out and its
    // glyphs drawn (the template's whole JSON among them) in the frame that shows the view.
    function openTemplate() {
        if (!templateLoader.item)
            templateLoader.setSource(Qt.resolvedUrl("WeeklyTemplateDialog.qml"), { services: root.services });
        (templateLoader.item as WeeklyTemplateDialog).open();
    }

    function backToInput() {
        if (!weeklyState.dirty) {
            weeklyState.backToInput();
            return;
        }
        backGuardLoader.active = true;
        (backGuardLoader.item as UnsavedFormGuard).guardedClose(true);
    }

    Loader {
        id: templateLoader
        onLoaded: item.parent = root.overlay
    }
    Binding {
        target: templateLoader.item
        property: "services"
        value: root.services
        when: templateLoader.status === Loader.Ready
    }

    Loader {
        id: polishLoader
        active: false
        source: Qt.resolvedUrl("../polish/PolishFlow.qml")
        onLoaded: item.parent = root.overlay
    }

    Loader {
        id: backGuardLoader
        active: false
        source: Qt.resolvedUrl("../../../design_system/UnsavedFormGuard.qml")
        onLoaded: {
            item.parent = root.overlay;
            item.z = 1200;
            (item as UnsavedFormGuard).closeApproved.connect(weeklyState.backToInput);
        }
    }
}
