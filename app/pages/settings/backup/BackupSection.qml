import QtQuick
import Ledra

// The "数据备份" block of the profile page: export all local data to one .ombak file (with a
// progress ring while it runs) and open the import wizard.
Column {
    id: root
    objectName: "backup-section"

    spacing: 10

    SectionHeader { width: parent.width; title: "数据备份" }
    SettingsCard {
        width: parent.width
        BackupExportRow {
            width: parent.width
        }
        SettingRow {
            objectName: "backup-import-row"
            width: parent.width
            icon: "download"
            tint: Theme.palette.success
            title: "导入数据"
            value: "选备份文件恢复"
            last: true
            onTapped: Providers.navigator.pushPage(Qt.resolvedUrl("BackupImportPage.qml"), {})
        }
    }
}
