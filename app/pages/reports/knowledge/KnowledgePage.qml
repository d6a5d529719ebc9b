import QtQuick
import Ledra

// The page of the route "/knowledge": the slim top bar over the knowledge view. The system
// back action (Escape, Back) leaves it.
AppPageBackground {
    id: root

    objectName: "knowledge-page"
    safeArea: true
    focus: true

    Keys.onEscapePressed: Providers.navigator.back()
    Keys.onBackPressed: Providers.navigator.back()

    CompactTopBar {
        id: topBar
        objectName: "knowledge-topbar"
        x: 8
        y: 6
        width: parent.width - 16
        title: "办公知识库"
        subtitle: "工作中的依据与上级指示来源，自动归集"
    }

    KnowledgeView {
        anchors.top: topBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
