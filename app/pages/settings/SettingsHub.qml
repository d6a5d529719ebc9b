import QtQuick
import Ledra

// The settings groups, each on its own glass card: account and security (not for a guest),
// data management, general, version and update, and help (the about dialog); then, when
// showLogout is set, the sign-out pill. A group page opens as a dialog on a window wider than
// 420 and as a pushed page otherwise.
Column {
    id: root

    property bool showLogout: true
    property bool showRecycleBin: false
    property bool showImport: false

    function openGroup(file: string, properties: var) {
        const url = Qt.resolvedUrl(file);
        const window = root.Window.window;
        if (window && hub.opensAsDialog(window.width)) {
            dialog.createObject(window.contentItem, {
                pageUrl: url, pageProperties: properties, opener: root });
        } else {
            Providers.navigator.pushPage(url, properties);
        }
    }

    function showAbout() {
        const host = root.Window.window ? root.Window.window.contentItem : root;
        about.createObject(host, { opener: root });
    }

    spacing: 10

    SettingsHubState { id: hub }

    Component { id: dialog; SettingsGroupPageDialog {} }
    Component { id: about; SettingsAboutDialog {} }

    // Each group sits on a card of its own, so no row draws the divider under it (it would
    // run along the card's lower edge).
    component GroupCard: GlassContainer {
        width: parent ? parent.width : 0
        height: 58
        level: GlassLevel.G2
        radius: 16
    }

    GroupCard {
        visible: hub.accountGroupShown
        SettingGroupRow {
            objectName: "settings-group-account"
            anchors.fill: parent
            last: true
            icon: "verified_user"
            tint: Theme.palette.primary
            title: "账号与安全"
            subtitle: "头像昵称 · 密码 · 手机号"
            onTapped: root.openGroup("account/AccountSecurityPage.qml", {})
        }
    }
    GroupCard {
        SettingGroupRow {
            objectName: "settings-group-data"
            anchors.fill: parent
            last: true
            icon: "storage"
            tint: Theme.palette.success
            title: "数据管理"
            subtitle: "同步 · 清空 · 存储空间"
            onTapped: root.openGroup("data/DataManagementPage.qml",
                                     { showRecycleBin: root.showRecycleBin, showImport: root.showImport })
        }
    }
    GroupCard {
        SettingGroupRow {
            objectName: "settings-group-general"
            anchors.fill: parent
            last: true
            icon: "tune"
            tint: Theme.palette.warning
            title: "通用"
            subtitle: "外观 · 偏好 · AI"
            onTapped: root.openGroup("general/GeneralPage.qml", {})
        }
    }
    GroupCard {
        SettingGroupRow {
            objectName: "settings-group-update"
            anchors.fill: parent
            last: true
            icon: "system_update"
            tint: Theme.palette.seal
            title: "版本与更新"
            subtitle: "检查更新 · 自动预下载"
            onTapped: root.openGroup("update/UpdatePage.qml", {})
        }
    }
    GroupCard {
        SettingGroupRow {
            objectName: "settings-group-help"
            anchors.fill: parent
            icon: "help_outline"
            tint: Theme.palette.muted
            title: "帮助与反馈"
            subtitle: "关于Ombrel"
            last: true
            onTapped: root.showAbout()
        }
    }

    Item {
        width: root.width
        height: 4
        visible: root.showLogout
    }
    LogoutButton {
        objectName: "settings-logout-btn"
        visible: root.showLogout
        width: root.width
    }
}
