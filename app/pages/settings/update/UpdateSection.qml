import QtQuick
import Ledra

// The update section: the check row (a manual check; a newer version opens the new-version
// dialog) and the version history row.
Column {
    id: root

    spacing: 10

    function showUpdateDialog() {
        const host = root.Window.window ? root.Window.window.contentItem : root;
        updateDialog.createObject(host, { opener: root });
    }

    UpdateSectionState {
        id: section
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onUpdateDialogRequested: root.showUpdateDialog()
    }

    Component { id: updateDialog; UpdateDialog {} }

    SectionHeader { width: parent.width; title: "版本与更新" }
    SettingsCard {
        width: parent.width
        UpdateCheckRow {
            objectName: "settings_check_update_row"
            width: parent.width
            value: section.rowValue
            prominent: section.prominent
            checking: section.checking
            onTapped: section.manualCheck()
        }
        SettingRow {
            objectName: "settings_changelog_row"
            width: parent.width
            icon: "history"
            tint: Theme.palette.primary
            title: "版本更新记录"
            value: section.historyValue
            last: true
            onTapped: Providers.navigator.push("/changelog")
        }
    }
}
