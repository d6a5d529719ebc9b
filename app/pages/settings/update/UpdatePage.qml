import QtQuick
import Ledra

// The version and update group page: the update section alone.
GroupPageScaffold {
    objectName: "update-page"

    title: "版本与更新"
    subtitle: "当前版本 · 检查更新 · 自动预下载"

    UpdateSection {
        width: parent.width
    }
}
