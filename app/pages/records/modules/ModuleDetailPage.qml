import QtQuick
import Ledra

// The page of the route "/module-detail": one record under a navigation bar with a back
// button and the centred title ("会议详情"), following the record's stream. While it loads a
// spinner shows; a failed stream says "加载失败：…"; a missing record "记录不存在". The
// system back action (Escape, Back) leaves it.
AppPageBackground {
    id: root

    objectName: "module-detail-page"
    // The record's id (the route's argument; 0 when there was none).
    property double moduleItemId: 0
    safeArea: true
    focus: true

    Keys.onEscapePressed: Providers.navigator.back()
    Keys.onBackPressed: Providers.navigator.back()

    ModuleDetailState {
        id: detail
        recordId: root.moduleItemId
    }

    Item {
        id: navBar
        x: 12
        y: 6
        width: parent.width - 24
        height: 44
        RoundGlassButton {
            id: back
            objectName: "module-detail-back"
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back_ios_new"
            iconSize: 12
            onTapped: Providers.navigator.pop()
        }
        Text {
            objectName: "module-detail-page-title"
            anchors.centerIn: parent
            width: parent.width - 2 * (back.width + 8)
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: detail.pageTitle
            color: Theme.palette.ink
            font: Theme.textFont(16, 800)
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: scroller
        objectName: "module-detail-scroll"
        anchors.top: navBar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        visible: detail.status === "ready"
        contentHeight: body.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ModuleDetailBody {
            id: body
            width: scroller.width
            detail: detail
            onDeleted: Providers.navigator.pop()
        }
    }

    ModuleDetailStatus {
        anchors.centerIn: parent
        detail: detail
    }
}
