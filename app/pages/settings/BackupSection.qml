import QtQuick
import Ledra

// The "数据备份" block of the profile page: export all local data to one .ombak file (with a
// progress ring while it runs) and open the import wizard.
Column {
    id: root
    objectName: "backup-section"

    spacing: 10

    BackupSectionState {
        id: section
        services: BackupScreens.services
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    SectionHeader { width: parent.width; title: "数据备份" }
    SettingsCard {
        width: parent.width
        Item {
            width: parent.width
            height: exportRow.height
            SettingRow {
                id: exportRow
                objectName: "backup-export-row"
                width: parent.width
                icon: "upload"
                tint: Theme.palette.primary
                title: "导出数据"
                value: section.exportValue
                tappable: !section.busy
                onTapped: section.exportData()
            }
            ReportSpinner {
                objectName: "backup-export-spinner"
                visible: section.busy
                anchors.right: parent.right
                anchors.rightMargin: 36
                anchors.verticalCenter: parent.verticalCenter
                size: 16
            }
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
