import QtQuick
import Ledra

// The sign-in form: title, the two mode tabs, the input rows, the forgot-password link, the
// submit button with its message line, the alternative ways in and the footer. Everything it
// shows and does goes through the page's LoginPageState.
Column {
    id: root

    required property LoginPageState form

    signal forgotPassword()

    spacing: 14

    component ModeTab: Item {
        id: tab
        property string label
        property bool selected
        signal tapped()
        width: tabLabel.implicitWidth
        height: 34
        Text {
            id: tabLabel
            textFormat: Text.PlainText
            text: tab.label
            color: tab.selected ? Theme.palette.ink : Theme.palette.inkTertiary
            font: Theme.textFont(15, tab.selected ? 700 : 500)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: 22
            height: 3
            radius: 1.5
            color: "#FFE5484D"
            transformOrigin: Item.Left
            scale: tab.selected ? 1 : 0
            Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve } }
        }
        TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: tab.tapped() }
    }

    component AltCard: Rectangle {
        id: alt
        property string icon
        property color iconColor
        property string title
        property string note
        signal tapped()
        height: 52
        radius: 14
        color: Theme.palette.controlFill
        border.width: 1
        border.color: Theme.palette.hairline
        AppIcon { id: altIcon; x: 16; anchors.verticalCenter: parent.verticalCenter; name: alt.icon; size: 19; color: alt.iconColor }
        Text {
            anchors.left: altIcon.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: alt.title
            color: Theme.palette.ink
            font: Theme.textFont(14.5, 600)
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: alt.note.length > 0
            textFormat: Text.PlainText
            text: alt.note
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 400)
        }
    }

    Item {
        width: root.width
        height: 36
        Text {
            objectName: "loginTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.form.registerMode ? "建立账号" : "欢迎回来"
            color: Theme.palette.ink
            font: Theme.textFont(26, 800)
        }
        LoginMonoText {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width * 0.45)
            horizontalAlignment: Text.AlignRight
            text: "SECURE · LOCAL FIRST"
            color: Theme.palette.inkTertiary
            size: 9.5
        }
    }

    Item {
        width: root.width
        height: 35
        Row {
            spacing: 26
            ModeTab {
                objectName: "login-tab-signin"
                label: "账号登录"
                selected: !root.form.registerMode
                onTapped: root.form.setMode(false)
            }
            ModeTab {
                objectName: "login-tab-register"
                label: "注册新账号"
                selected: root.form.registerMode
                onTapped: root.form.setMode(true)
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.palette.hairline }
    }

    LoginField {
        objectName: "loginUserName"
        width: root.width
        text: root.form.userName
        hint: "用户名 / 手机号"
        icon: "person_outline"
        onEdited: (text) => { root.form.userName = text; }
        onSubmit: root.form.submit()
    }

    LoginField {
        objectName: "loginPassword"
        width: root.width
        text: root.form.password
        hint: "密码"
        icon: "lock_outline"
        hidden: root.form.passwordHidden
        toggles: true
        onEdited: (text) => { root.form.password = text; }
        onToggle: root.form.togglePassword()
        onSubmit: root.form.submit()
    }

    Item {
        id: confirmPlace
        width: root.width
        height: root.form.registerMode ? 52 : 0
        visible: height > 0
        clip: true
        Behavior on height { NumberAnimation { duration: 320; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve } }
        LoginField {
            objectName: "loginConfirm"
            width: root.width
            text: root.form.confirm
            hint: "确认密码"
            icon: "lock_outline"
            hidden: root.form.confirmHidden
            toggles: true
            onEdited: (text) => { root.form.confirm = text; }
            onToggle: root.form.toggleConfirm()
            onSubmit: root.form.submit()
        }
    }

    Item {
        width: root.width
        height: 18
        Text {
            text: "验证码登录"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12.5, 500)
        }
        Text {
            objectName: "login-forgot"
            anchors.right: parent.right
            text: "忘记密码？"
            color: Theme.palette.primary
            font: Theme.textFont(12.5, 600)
            TapArea { anchors.fill: parent; anchors.margins: -6; cursorShape: Qt.PointingHandCursor; onClicked: root.forgotPassword() }
        }
    }

    Rectangle {
        objectName: "loginSubmit"
        width: root.width
        height: 50
        radius: 14
        opacity: root.form.busy ? 0.88 : 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#FFE5484D" }
            GradientStop { position: 1; color: "#FFC22A30" }
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            Rectangle {
                objectName: "loginSpinner"
                visible: root.form.busy
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: "transparent"
                border.width: 2
                border.color: Theme.withOpacity("white", 0.35)
                Rectangle { width: 6; height: 6; radius: 3; color: "white"; x: 5; y: -1 }
                RotationAnimation on rotation { running: root.form.busy; loops: Animation.Infinite; from: 0; to: 360; duration: 900 }
            }
            Text {
                textFormat: Text.PlainText
                text: root.form.registerMode ? "注 册" : "登 录"
                color: "white"
                font: Theme.textFont(16, 700)
            }
        }
        TapArea {
            anchors.fill: parent
            enabled: !root.form.busy
            cursorShape: Qt.PointingHandCursor
            onClicked: root.form.submit()
        }
    }

    Text {
        objectName: "loginMessage"
        width: root.width
        height: Math.max(17, implicitHeight)
        textFormat: Text.PlainText
        text: root.form.error
        color: Theme.palette.danger
        font: Theme.textFont(12.5, 500)
        wrapMode: Text.Wrap
    }

    Text {
        objectName: "loginCredentialNotice"
        visible: text.length > 0
        width: root.width
        textFormat: Text.PlainText
        text: root.form.credentialNotice
        color: Theme.palette.warning
        font: Theme.textFont(12.5, 500)
        wrapMode: Text.Wrap
    }

    AltCard {
        objectName: "login-wechat"
        width: root.width
        opacity: 0.55
        icon: "chat_bubble_outline"
        iconColor: Theme.palette.success
        title: "微信一键登录（即将开放）"
    }

    Text {
        visible: !root.form.registerMode
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: "未注册的微信将自动创建账号 · 手机号可在登录后补充"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 400)
        wrapMode: Text.Wrap
    }

    Item {
        width: root.width
        height: 16
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - orText.width) / 2 - 10; height: 1; color: Theme.palette.hairline }
        Text {
            id: orText
            anchors.centerIn: parent
            text: "或以下方式"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
        Rectangle { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: (parent.width - orText.width) / 2 - 10; height: 1; color: Theme.palette.hairline }
    }

    AltCard {
        objectName: "loginGuestEntry"
        width: root.width
        icon: "bolt"
        iconColor: Theme.palette.warning
        title: "先试用（游客）"
        note: "稍后激活，数据保留"
        TapArea {
            objectName: "loginGuestTap"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.form.enterGuest()
        }
    }

    Text {
        objectName: "login-footer"
        width: root.width
        topPadding: 4
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.StyledText
        lineHeight: 1.4
        text: "登录即代表同意 <b>《用户协议》</b> 与 <b>《隐私政策》</b><br>数据保存在本机，仅用于工作办理"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 400)
        wrapMode: Text.Wrap
    }
}
