import QtQuick
import Ledra

// What stands in for a record that is not shown: a spinner while it loads, otherwise the
// state's text ("加载失败：…", "记录不存在").
Item {
    id: root

    property ModuleDetailState detail

    visible: detail !== null && detail.status !== "ready"
    width: Math.max(statusText.implicitWidth, 28)
    height: Math.max(statusText.implicitHeight, 28)

    Rectangle {
        objectName: "module-detail-loading"
        anchors.centerIn: parent
        visible: root.detail !== null && root.detail.status === "loading"
        width: 24; height: 24; radius: 12
        color: "transparent"
        border.width: 2.5
        border.color: Theme.palette.primary
        RotationAnimation on rotation { running: root.visible; loops: Animation.Infinite; from: 0; to: 360; duration: 900 }
    }
    Text {
        id: statusText
        objectName: "module-detail-status"
        anchors.centerIn: parent
        visible: text.length > 0
        textFormat: Text.PlainText
        text: root.detail ? root.detail.statusText : ""
        color: Theme.palette.inkSecondary
        font: Theme.textFont(14, 600)
    }
}
