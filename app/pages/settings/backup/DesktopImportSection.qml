import QtQuick
import Ledra

// The backup block of the desktop settings "备份与导入": the export of all local data to one
// .ombak file, and the import wizard in a dialog (at most 560 by 720, kept 60 from the
// window's sides and 48 from its top and bottom) that a tap outside does not close; the
// wizard closes it itself.
Column {
    id: root
    objectName: "desktop-import-section"

    spacing: 10

    SectionHeader { width: parent.width; title: "备份与导入" }
    SettingsCard {
        width: parent.width
        BackupExportRow {
            width: parent.width
            rowName: "desktop-export-entry"
            title: "导出备份文件"
        }
        SettingRow {
            objectName: "desktop-import-entry"
            width: parent.width
            icon: "archive"
            tint: Theme.palette.primary
            title: "导入备份文件"
            value: ".ombak 全量恢复"
            last: true
            onTapped: BackupScreens.showImportDialog(root)
        }
    }
}
