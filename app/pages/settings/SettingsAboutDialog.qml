import QtQuick
import Ledra

// About Ombrel: the brand, the tagline, the running version, the product site, the feedback
// address with its copy button, and "关闭".
SettingsDialogFrame {
    id: root
    objectName: "settings-about-dialog"

    title: ""
    cancelText: "关闭"
    cancelKey: "about-close"
    maxWidth: 320

    AboutDialogState {
        id: about
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    BrandMark {
        anchors.horizontalCenter: parent.horizontalCenter
        size: BrandMarkSize.S72
    }
    Column {
        width: parent.width
        spacing: 3
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ombrel"
            color: Theme.palette.ink
            font: Theme.textFont(20, 800)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "个人Ombrel · 高效办公一体化"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
        }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: versionText.implicitWidth + 22
        height: 24
        radius: 12
        color: Theme.withOpacity(Theme.palette.primary, 0.1)
        Text {
            id: versionText
            objectName: "about-version"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: "版本 " + about.versionLabel + " · 内测版"
            color: Theme.palette.primary
            font: Theme.textFont(12, 700)
        }
    }
    Item {
        objectName: "about-site-link"
        anchors.horizontalCenter: parent.horizontalCenter
        width: siteRow.implicitWidth
        height: 26
        Row {
            id: siteRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "public"
                size: 15
                color: Theme.palette.primary
            }
            Text {
                id: siteText
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: about.siteAddress
                color: Theme.palette.primary
                font: Theme.textFont(12.5, 500)
                Rectangle {
                    anchors.top: parent.baseline
                    anchors.topMargin: 2
                    width: parent.width
                    height: 1
                    color: Theme.withOpacity(Theme.palette.primary, 0.6)
                }
            }
        }
        TapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: about.openSite()
        }
    }
    Rectangle {
        width: parent.width
        height: feedback.implicitHeight + 22
        radius: 14
        color: Theme.palette.controlFill
        border.width: 1
        border.color: Theme.palette.hairline

        Column {
            id: feedback
            x: 12
            y: 11
            width: parent.width - 24
            spacing: 6
            Item {
                width: parent.width
                height: 26
                AppIcon {
                    id: mail
                    anchors.verticalCenter: parent.verticalCenter
                    name: "mail"
                    size: 16
                    color: Theme.palette.inkSecondary
                }
                Text {
                    objectName: "feedback_email_text"
                    anchors.left: mail.right
                    anchors.leftMargin: 6
                    anchors.right: copy.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: about.feedbackEmail
                    color: Theme.palette.ink
                    font: Theme.textFont(13, 600)
                    elide: Text.ElideRight
                    TapArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: about.openFeedbackMail()
                    }
                }
                Rectangle {
                    id: copy
                    objectName: "feedback_copy_btn"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: copyText.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: Theme.withOpacity(Theme.palette.primary, copyArea.pressed ? 0.2 : 0.12)
                    Text {
                        id: copyText
                        anchors.centerIn: parent
                        text: "复制邮箱"
                        color: Theme.palette.primary
                        font: Theme.textFont(11.5, 700)
                    }
                    TapArea {
                        id: copyArea
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: about.copyEmail()
                    }
                }
            }
            Text {
                width: parent.width
                text: "欢迎反馈问题与建议，我们会认真看每一封"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 400)
                wrapMode: Text.Wrap
            }
        }
    }
    // Names only what the program does: the database is a plain local file, not encrypted.
    Text {
        objectName: "about-footer"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "内测版 · 数据存储在本机"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 400)
    }
}
