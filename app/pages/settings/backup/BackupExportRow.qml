import QtQuick
import Ledra

// A settings row that exports all local data to one .ombak file chosen in a save dialog, with
// a progress ring while it runs and the outcome as a toast; one export at a time.
Item {
    id: root

    property string title: "导出数据"
    property string rowName: "backup-export-row"
    property bool last: false
    readonly property BackupSectionState exportState: section

    implicitWidth: exportRow.implicitWidth
    implicitHeight: exportRow.height

    BackupSectionState {
        id: section
        services: BackupScreens.services
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    SettingRow {
        id: exportRow
        objectName: root.rowName
        width: parent.width
        icon: "upload"
        tint: Theme.palette.primary
        title: root.title
        value: section.exportValue
        last: root.last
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
