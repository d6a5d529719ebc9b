pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tasks body of the records tab (and the desktop shell's records pane): the record
// category chips with their counts, the category management and new-record buttons, and the
// timeline of the selected category's tasks, or its empty state. A row opens its task.
Item {
    id: root

    objectName: "records-view"
    // Shown in the desktop shell's pane rather than on the phone's records tab.
    property bool desktop: false
    // Made above the chips, scrolling with the rows (the records tab's own top).
    property Component pageTop: null
    // Space left free under the last line (the narrow layout's tab bar).
    property real bottomSpace: desktop ? 16 : 84
    readonly property alias viewState: viewState
    readonly property Item overlayParent: Window.window ? Window.window.contentItem : root
    readonly property real sideMargin: desktop ? Math.max(18, (width - 880) / 2) : 14

    function openNewRecord() {
        TaskSheets.showTaskEdit(root, { minimal: true, initialCategory: viewState.category });
    }

    function openCategorySheet() {
        const sheet = categorySheet.createObject(root.overlayParent);
        sheet.closed.connect(() => sheet.destroy());
    }

    RecordsViewState { id: viewState }

    Component { id: categorySheet; RecordsCategorySheet {} }

    readonly property Component header: Qt.createComponent("RecordsViewHeader.qml")

    TimelineView {
        id: timeline
        objectName: "records-timeline"
        anchors.fill: parent
        leftMargin: root.sideMargin
        rightMargin: root.sideMargin
        bottomMargin: root.bottomSpace
        groups: viewState.groups
        footerHint: "已办结默认收起，点组头展开 · 点「＋新建」登记本类记录"
        header: root.header
        onHeaderItemChanged: {
            const top = headerItem as RecordsViewHeader;
            if (!top)
                return;
            top.width = Qt.binding(() => root.width - 2 * root.sideMargin);
            top.viewState = viewState;
            top.pageTop = Qt.binding(() => root.pageTop);
            top.manageTapped.connect(root.openCategorySheet);
            top.newTapped.connect(root.openNewRecord);
        }
        onTap: item => viewState.openTask(item.id)
    }
}
