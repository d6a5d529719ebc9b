import QtQuick
import Ledra

// The data management group page: the sync row (its icon coloured by the sync phase; a tap
// opens the sync status sheet), the recycle bin when asked for, the backup import row when
// asked for, the bulk cleanup and the installer-package space.
GroupPageScaffold {
    id: root
    objectName: "data-management-page"

    property bool showRecycleBin: false
    property bool showImport: false

    title: "数据管理"
    subtitle: "同步 · 备份 · 清空 · 存储"

    SettingsGroupState { id: groups }

    Component { id: syncSheet; SyncStatusSheet {} }

    SectionHeader { width: parent.width; title: "同步" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "data-sync-row"
            width: parent.width
            icon: "sync"
            tint: groups.syncTone === "warning" ? Theme.palette.warning
                : groups.syncTone === "neutral" ? Theme.palette.muted : Theme.palette.success
            title: "多端同步"
            value: groups.syncValue
            last: true
            onTapped: {
                const host = root.Window.window ? root.Window.window.contentItem : root;
                syncSheet.createObject(host, { opener: root });
            }
        }
    }

    SettingsCard {
        visible: root.showRecycleBin
        width: parent.width
        SettingRow {
            objectName: "settings-recycle-bin-entry"
            width: parent.width
            icon: "auto_delete"
            tint: Theme.palette.danger
            title: "回收站"
            value: "删除 30 天内可恢复"
            last: true
            onTapped: Providers.navigator.push("/recycle-bin")
        }
    }

    // The backup import row (when asked for), the bulk task cleanup and the installer-package
    // space.
    DesktopImportSection {
        objectName: "data-import-slot"
        visible: root.showImport
        width: parent.width
    }
    DataCleanupSection {
        objectName: "data-cleanup-slot"
        width: parent.width
    }
    PkgSpaceSection {
        objectName: "data-pkg-space-slot"
        width: parent.width
    }
}
