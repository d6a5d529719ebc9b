import QtQuick
import Ledra

// The page of the route "/weekly": the slim top bar over the weekly report view. It has no
// back button; the system back action (Escape, Back) leaves it, asking first while the draft
// holds unsaved edits.
AppPageBackground {
    id: root

    objectName: "weekly-page"
    safeArea: true
    focus: true

    property ReportServices services: ReportScreens.services

    function requestBack() {
        if (view.weekly.editing)
            guard.guardedClose(view.weekly.dirty);
        else
            Providers.navigator.pop();
    }

    Keys.onEscapePressed: root.requestBack()
    Keys.onBackPressed: root.requestBack()

    CompactTopBar {
        id: topBar
        objectName: "weekly-topbar"
        x: 8
        y: 6
        width: parent.width - 16
        title: "周报生成"
        subtitle: "选范围 → 汇集素材 → 模板成稿 → 导出 Word"
    }

    WeeklyView {
        id: view
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        services: root.services
    }

    UnsavedFormGuard {
        id: guard
        z: 1200
        onCloseApproved: Providers.navigator.pop()
    }
}
