import QtQuick
import Ledra

// The page of the route "/module": the records of one module under a slim top bar with the
// module's title, the count and the add button. The system back action (Escape, Back)
// leaves it.
AppPageBackground {
    id: root

    objectName: "module-list-page"
    property string module: "meeting"
    safeArea: true
    focus: true

    Keys.onEscapePressed: Providers.navigator.back()
    Keys.onBackPressed: Providers.navigator.back()

    CompactTopBar {
        id: topBar
        objectName: "module-topbar"
        x: 8
        y: 6
        width: parent.width - 16
        title: listView.list.moduleTitle
        subtitle: listView.list.pageSubtitle
        showPlus: true
        onPlus: ModuleSheets.showEdit(root, { module: root.module })
    }

    ModuleListView {
        id: listView
        anchors.top: topBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A wide window keeps the rows to a readable width.
        anchors.leftMargin: Math.max(14, (root.width - 860) / 2)
        anchors.rightMargin: Math.max(14, (root.width - 860) / 2)
        module: root.module
        bottomSpace: 84
    }
}
