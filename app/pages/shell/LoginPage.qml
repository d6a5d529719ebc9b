import QtQuick
import QtQuick.Controls
import Ledra

// The sign-in page: user name and password with the sign-in button and its message line,
// and the guest entry. The full page (registration, brand pane) comes with the account
// screens.
AppPageBackground {
    id: root
    objectName: "loginPage"
    safeArea: true

    LoginPageState {
        id: form
        container: Providers
    }

    Column {
        objectName: "login-form-column"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        spacing: 14

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: BrandMarkSize.S36
        }

        Text {
            objectName: "loginTitle"
            width: parent.width
            text: "欢迎回来"
            color: Theme.palette.ink
            font: Theme.textFont(24, 700)
        }

        TextField {
            id: userName
            objectName: "loginUserName"
            width: parent.width
            placeholderText: "用户名 / 手机号"
            text: form.initialUserName
            font: Theme.textFont(15, 400)
            onAccepted: form.signIn(userName.text, password.text)
        }

        TextField {
            id: password
            objectName: "loginPassword"
            width: parent.width
            placeholderText: "密码"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            font: Theme.textFont(15, 400)
            onAccepted: form.signIn(userName.text, password.text)
        }

        Button {
            objectName: "loginSubmit"
            width: parent.width
            text: "登 录"
            enabled: !form.busy
            opacity: form.busy ? 0.88 : 1
            onClicked: form.signIn(userName.text, password.text)
        }

        Text {
            objectName: "loginMessage"
            width: parent.width
            height: Math.max(17, implicitHeight)
            text: form.error
            color: Theme.palette.danger
            font: Theme.textFont(12, 400)
            wrapMode: Text.Wrap
        }

        Rectangle {
            objectName: "loginGuestEntry"
            width: parent.width
            height: 52
            radius: 14
            color: Theme.palette.controlFill
            border.color: Theme.palette.hairline

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "bolt"
                    size: 18
                    color: Theme.palette.primary
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "先试用（游客）"
                    color: Theme.palette.ink
                    font: Theme.textFont(15, 600)
                }
            }

            Text {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "稍后激活，数据保留"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 400)
            }

            TapHandler {
                objectName: "loginGuestTap"
                onTapped: form.enterAsGuest()
            }
        }
    }
}
