import QtQuick
import Ledra

// The page of the route "/cabinet": the slim top bar over the flat cabinet list. The system
// back action (Escape, Back) leaves it.
AppPageBackground {
    id: root

    objectName: "cabinet-page"
    safeArea: true
    focus: true

    Keys.onEscapePressed: Providers.navigator.back()
    Keys.onBackPressed: Providers.navigator.back()

    CompactTopBar {
        id: topBar
        objectName: "cabinet-topbar"
        x: 8
        y: 6
        width: parent.width - 16
        title: "文件柜"
        subtitle: "收文件专库 · 拍照/文件统一收录"
    }

    CabinetFlatView {
        anchors.top: topBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Math.max(14, (parent.width - 960) / 2)
        anchors.rightMargin: Math.max(14, (parent.width - 960) / 2)
    }
}
