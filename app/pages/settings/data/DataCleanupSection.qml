import QtQuick
import Ledra

// The "数据管理" block of the data management page: "清空任务数据" opens the bulk cleanup.
Column {
    id: root
    objectName: "data-cleanup-section"

    spacing: 10

    Component { id: cleanupDialog; DataCleanupDialog {} }

    SectionHeader { width: parent.width; title: "数据管理" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "data-cleanup-row"
            width: parent.width
            icon: "delete_sweep"
            tint: Theme.palette.danger
            title: "清空任务数据"
            value: "软删进回收站 · 30 天可恢复"
            last: true
            onTapped: {
                const host = root.Window.window ? root.Window.window.contentItem : root;
                cleanupDialog.createObject(host, { opener: root });
            }
        }
    }
}
