pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The "存储空间" block of the data management page: the update packages left in the temporary
// folder, each deletable, the running version beside the newest package, and clean-all.
Column {
    id: root
    objectName: "pkg-space-section"

    readonly property PkgSpaceState space: spaceState

    spacing: 10

    PkgSpaceState {
        id: spaceState
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    SectionHeader { width: parent.width; title: "存储空间" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "pkg-space-summary"
            width: parent.width
            icon: "install_desktop"
            tint: Theme.palette.primary
            title: "应用缓存（安装包）"
            value: spaceState.summaryValue
            tappable: false
        }
        Repeater {
            model: spaceState.packages
            PkgTile {
                id: entry1
                required property var modelData
                objectName: "pkg-tile-" + entry1.modelData.name
                width: parent ? parent.width : 0
                name: entry1.modelData.name
                detail: entry1.modelData.detail
                partial: entry1.modelData.partial
                busy: spaceState.busy
                onDeleteRequested: spaceState.deleteOne(entry1.modelData.path)
            }
        }
        SettingRow {
            objectName: "pkg-space-clean-state"
            visible: spaceState.empty && !spaceState.scanning
            width: parent.width
            icon: "check_circle"
            tint: Theme.palette.success
            title: "暂无下载的安装包"
            value: "空间清爽"
            tappable: false
        }
        SettingRow {
            objectName: "pkg-space-version"
            width: parent.width
            icon: "info_outline"
            tint: Theme.palette.muted
            title: "当前版本"
            value: spaceState.versionValue
            tappable: false
        }
        SettingRow {
            objectName: "pkg-space-clean-all"
            width: parent.width
            icon: "cleaning_services"
            tint: Theme.palette.danger
            title: spaceState.cleanTitle
            value: spaceState.cleanValue
            last: true
            tappable: !spaceState.empty && !spaceState.busy
            onTapped: {
                cleanDialog.text = spaceState.cleanAllMessage;
                cleanDialog.ask();
            }
        }
    }

    // Over the whole window, so that it covers the page.
    AppConfirmDialog {
        id: cleanDialog
        objectName: "pkg-space-clean-dialog"
        parent: root.Window.window ? root.Window.window.contentItem : root
        title: "清理全部安装包"
        okText: "删除"
        okKey: "pkg-space-clean-ok"
        onAnswered: function(yes) { if (yes) spaceState.deleteAll(); }
    }
}
