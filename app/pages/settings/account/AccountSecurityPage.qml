import QtQuick
import Ledra

// The account and security group page (for an account only): the profile editor, the
// password and phone dialogs, the sign-in by WeChat that is not open yet, the sign-out pill
// and the account deletion link.
GroupPageScaffold {
    id: root
    objectName: "account-security-page"

    title: "账号与安全"
    subtitle: "头像昵称 · 密码 · 手机号 · 注销"

    function openDialog(file: string) {
        const host = root.Window.window ? root.Window.window.contentItem : root;
        const component = Qt.createComponent(file);
        component.createObject(host, { opener: root });
    }

    SettingsGroupState { id: groups }

    SectionHeader { width: parent.width; title: "个人资料" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "account-profile-entry"
            width: parent.width
            icon: "badge"
            tint: Theme.palette.primary
            title: "头像与昵称"
            value: "去编辑"
            last: true
            onTapped: Providers.navigator.push("/profile-edit")
        }
    }

    SectionHeader { width: parent.width; title: "登录与安全" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "account-password-row"
            width: parent.width
            icon: "lock"
            tint: Theme.palette.warning
            title: "修改密码"
            value: "已设置"
            onTapped: root.openDialog("SettingsChangePasswordDialog.qml")
        }
        SettingRow {
            objectName: "account-phone-row"
            width: parent.width
            icon: "smartphone"
            tint: Theme.palette.success
            title: groups.phoneRowTitle
            value: groups.phoneRowValue
            onTapped: root.openDialog("SettingsPhoneDialog.qml")
        }
        SettingRow {
            objectName: "account-wechat-row"
            width: parent.width
            icon: "chat"
            tint: Theme.palette.muted
            title: "微信登录"
            value: "即将开放"
            last: true
            onTapped: AppToast.show("微信登录即将开放，敬请期待", { icon: "info_outline" })
        }
    }

    Item { width: parent.width; height: 2 }
    LogoutButton {
        objectName: "account-logout-btn"
        width: parent.width
    }

    Item {
        width: parent.width
        height: 34
        Row {
            objectName: "account-delete-link"
            anchors.centerIn: parent
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "delete_outline"
                size: 14
                color: Theme.palette.danger
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "注销账号"
                color: Theme.palette.danger
                font: Theme.textFont(12, 500)
                Rectangle {
                    anchors.top: parent.baseline
                    anchors.topMargin: 2
                    width: parent.width
                    height: 1
                    color: Theme.withOpacity(Theme.palette.danger, 0.7)
                }
            }
        }
        TapArea {
            anchors.centerIn: parent
            width: 120
            height: parent.height
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openDialog("DeleteAccountDialog.qml")
        }
    }
}
