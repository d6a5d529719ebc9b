import QtQuick
import Ledra

// The data management group page: the sync row (its icon coloured by the sync phase), the
// recycle bin when asked for, and the places of the backup import, the bulk cleanup and the
// installer-package space, which come with their own sections.
GroupPageScaffold {
    id: root
    objectName: "data-management-page"

    property bool showRecycleBin: false
    property bool showImport: false

    title: "数据管理"
    subtitle: "同步 · 备份 · 清空 · 存储"

    SettingsGroupState { id: groups }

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
            // The sync status sheet is not part of this release: the row only reports.
            tappable: false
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

    // Places of the sections that come later: the backup import (with showImport), the bulk
    // task cleanup and the installer-package space.
    Item { objectName: "data-import-slot"; visible: false }
    Item { objectName: "data-cleanup-slot"; visible: false }
    Item { objectName: "data-pkg-space-slot"; visible: false }
}
