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

    ShareSpinner {
        objectName: "module-detail-loading"
        anchors.centerIn: parent
        visible: root.detail !== null && root.detail.status === "loading"
        size: 24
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
