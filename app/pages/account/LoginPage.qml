import QtQuick
import Ledra

// The sign-in and registration page. From 1000 x 560 it is a row of the dark brand pane
// (5 parts) and the form pane (7 parts, with two soft halos); below that one scrolling column
// of the brand header over the form. Every way forward replaces the page stack with "/".
Item {
    id: root
    objectName: "loginPage"

    readonly property int density: form.layoutFor(width, height)
    readonly property bool wide: density !== LoginPageState.Narrow

    LoginPageState {
        id: form
        container: Providers
    }

    // The expired notice appears once the page is shown.
    Timer {
        interval: 0
        running: true
        onTriggered: form.showExpiredNotice()
    }

    AppConfirmDialog {
        id: forgotDialog
        objectName: "login-forgot-dialog"
        title: "忘记密码"
        text: "内测版暂不支持自助重置，可联系管理员重置，或重新注册一个账号。"
        okText: "知道了"
        okKey: "login-forgot-ok"
        cancelText: ""
        destructive: false
    }

    // The layout not in use is hidden, and its looping motion stops.
    Item {
        anchors.fill: parent
        visible: root.wide
        Row {
            anchors.fill: parent

            LoginBrandPane {
                objectName: "login-brand-pane"
                width: parent.width * 5 / 12
                height: parent.height
                form: form
                density: root.density
            }

            Item {
                objectName: "login-form-pane"
                width: parent.width * 7 / 12
                height: parent.height
                clip: true

                GradientPaint {
                    anchors.fill: parent
                    colors: [Theme.palette.pageGradient.first, Theme.palette.pageGradient.middle, Theme.palette.pageGradient.last]
                    stops: [0, Theme.palette.pageGradient.middleStop, 1]
                    begin: Theme.palette.pageGradient.begin
                    end: Theme.palette.pageGradient.end
                }
                GradientPaint {
                    x: parent.width - 480 * 0.6
                    y: -480 * 0.4
                    width: 480
                    height: 480
                    radial: true
                    colors: [Theme.palette.haloPrimary, Theme.withOpacity(Theme.palette.haloPrimary, 0)]
                    stops: [0, 0.7]
                }
                GradientPaint {
                    x: -420 * 0.4
                    y: parent.height - 420 * 0.6
                    width: 420
                    height: 420
                    radial: true
                    colors: [Theme.palette.haloWarm, Theme.withOpacity(Theme.palette.haloWarm, 0)]
                    stops: [0, 0.7]
                }

                Flickable {
                    anchors.fill: parent
                    contentHeight: Math.max(height, wideForm.height + 64)
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    LoginPaneIn {
                        delay: 100
                        width: Math.min(400, parent.width - 48)
                        height: wideForm.implicitHeight
                        x: (parent.width - width) / 2
                        y: Math.max(32, (parent.height - height) / 2)
                        LoginFormBox {
                            id: wideForm
                            width: parent.width
                            form: form
                            onForgotPassword: forgotDialog.ask()
                        }
                    }
                }
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: !root.wide
        AppPageBackground {
            anchors.fill: parent

            Flickable {
                anchors.fill: parent
                contentHeight: narrowColumn.height + 40
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: narrowColumn
                    width: parent.width
                    spacing: 24

                    LoginBrandPane {
                        objectName: "login-brand-header"
                        width: parent.width
                        height: implicitHeight
                        form: form
                        density: LoginPageState.Narrow
                    }
                    LoginPaneIn {
                        objectName: "login-form-column"
                        delay: 140
                        width: Math.min(400, parent.width - 40)
                        height: narrowForm.implicitHeight
                        x: (parent.width - width) / 2
                        LoginFormBox {
                            id: narrowForm
                            width: parent.width
                            form: form
                            onForgotPassword: forgotDialog.ask()
                        }
                    }
                }
            }
        }
    }
}
