pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The profile editor: the basic information with the avatar, the biography, the personal
// data with suggestion chips, the work history (one record open at a time) and the save
// button. Leaving without saving discards the edits; a save closes the page with a toast,
// a failed one keeps it open and says why.
AppPageBackground {
    id: root
    objectName: "profile-edit-page"
    readonly property alias edit: edit

    ProfileEditState {
        id: edit
        container: Providers
        onSaved: {
            AppToast.show("档案已保存", { icon: "person" });
            Providers.navigator.pop();
        }
        onFailed: (message) => AppToast.show(message, { icon: "error_outline" })
    }

    component Card: GlassContainer {
        level: GlassLevel.G2
        radius: 16
        padding: 16
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: 52
        contentHeight: column.height + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 28, 560)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 12

            SectionHeader { width: parent.width; title: "基本信息" }
            Card {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 14
                    Item {
                        width: parent.width
                        height: 58
                        AvatarBubble {
                            id: editAvatar
                            anchors.verticalCenter: parent.verticalCenter
                            size: 54
                            name: Providers.auth.name
                            avatar: Providers.auth.avatar
                        }
                        Rectangle {
                            x: editAvatar.x + 38; y: editAvatar.y + 38
                            width: 18; height: 18; radius: 9
                            color: Theme.palette.primary
                            border.width: 2
                            border.color: Theme.palette.isDark ? Theme.palette.glass2Fill : "white"
                            AppIcon { anchors.centerIn: parent; name: "photo_camera"; size: 10; color: "white" }
                        }
                        Column {
                            anchors.left: editAvatar.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Text { text: "头像"; color: Theme.palette.ink; font: Theme.textFont(14, 700) }
                            Text { text: "方形裁剪 512px · 随档案多端同步"; color: Theme.palette.inkTertiary; font: Theme.textFont(11, 400) }
                        }
                        Rectangle {
                            objectName: "profile-edit-avatar-change"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: changeText.implicitWidth + 22
                            height: 30
                            radius: 15
                            color: Theme.withOpacity(Theme.palette.primary, 0.12)
                            Text { id: changeText; anchors.centerIn: parent; text: "更换头像"; color: Theme.palette.primary; font: Theme.textFont(12, 700) }
                            TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: AccountScreens.changeAvatar(root) }
                        }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-name"
                        width: parent.width; label: "姓名"; hint: "怎么称呼你"; required: true
                        text: edit.name; onEdited: (text) => { edit.name = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-org"
                        width: parent.width; label: "单位"; hint: "如：党政办"
                        text: edit.org; onEdited: (text) => { edit.org = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-role"
                        width: parent.width; label: "职务"; hint: "如：科长"
                        text: edit.role; onEdited: (text) => { edit.role = text; }
                    }
                }
            }

            SectionHeader { width: parent.width; title: "个人简历" }
            Card {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 6
                    FormTextField {
                        objectName: "profile-edit-bio"
                        width: parent.width
                        multiline: true
                        minLines: 5
                        maxLines: 7
                        fontSize: 14
                        text: edit.bio
                        hint: "自我介绍：岗位职责、专长领域、工作理念…（500 字内）"
                        onEdited: (text) => { if (text !== edit.bio) edit.bio = text; }
                    }
                    Text {
                        objectName: "profile-edit-bio-count"
                        anchors.right: parent.right
                        textFormat: Text.PlainText
                        text: edit.bio.length + " / 500"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(11, 500)
                    }
                }
            }

            SectionHeader { width: parent.width; title: "个人档案" }
            Card {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 14
                    ProfileEditField {
                        objectName: "profile-edit-birth"
                        width: parent.width; label: "出生年月"; hint: "如：1995-06"
                        text: edit.birthDate; onEdited: (text) => { edit.birthDate = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-political"
                        width: parent.width; label: "政治面貌"; hint: "如：中共党员"; chips: edit.politicalChips
                        text: edit.political; onEdited: (text) => { edit.political = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-education"
                        width: parent.width; label: "学历"; hint: "如：大学本科"; chips: edit.educationChips
                        text: edit.education; onEdited: (text) => { edit.education = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-join"
                        width: parent.width; label: "入职年月"; hint: "如：2019-07"
                        text: edit.joinDate; onEdited: (text) => { edit.joinDate = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-phone"
                        width: parent.width; label: "手机"; hint: "联系电话"
                        text: edit.phone; onEdited: (text) => { edit.phone = text; }
                    }
                    ProfileEditField {
                        objectName: "profile-edit-email"
                        width: parent.width; label: "邮箱"; hint: "name@example.com"
                        text: edit.email; onEdited: (text) => { edit.email = text; }
                    }
                }
            }

            SectionHeader {
                width: parent.width
                title: "工作履历"
                subtitle: edit.works.count > 0 ? edit.works.count + " 段" : ""
            }
            Card {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 10
                    Text {
                        objectName: "profile-edit-works-empty"
                        visible: edit.works.count === 0
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        topPadding: 6
                        text: "尚未录入 · 点击下方按钮添加一段经历"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(12, 400)
                    }
                    ListView {
                        id: workList
                        objectName: "profile-edit-works"
                        width: parent.width
                        height: contentHeight
                        interactive: false
                        reuseItems: true
                        model: edit.works
                        delegate: ProfileWorkTile {
                            width: workList.width
                            edit: root.edit
                        }
                    }
                    Rectangle {
                        objectName: "profile-edit-works-add"
                        width: parent.width
                        height: 40
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.withOpacity(Theme.palette.primary, 0.4)
                        Row {
                            anchors.centerIn: parent
                            spacing: 4
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 17; color: Theme.palette.primary }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: "新增一段经历"; color: Theme.palette.primary; font: Theme.textFont(13, 700) }
                        }
                        TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: edit.addWork() }
                    }
                }
            }

            Rectangle {
                objectName: "profile-edit-save"
                width: parent.width
                height: 48
                radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: edit.nameValid ? Theme.palette.accentGradientStart : Theme.palette.controlFill }
                    GradientStop { position: 1; color: edit.nameValid ? Theme.palette.accentGradientEnd : Theme.palette.controlFill }
                }
                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: edit.saving ? "保存中…" : "保存档案"
                    color: edit.nameValid ? "white" : Theme.palette.inkTertiary
                    font: Theme.textFont(15, 700)
                }
                TapArea {
                    anchors.fill: parent
                    enabled: edit.nameValid && !edit.saving
                    cursorShape: Qt.PointingHandCursor
                    onClicked: edit.save()
                }
            }
        }
    }

    CompactTopBar {
        width: parent.width
        height: 52
        hasBack: true
        title: "编辑档案"
        subtitle: edit.account ? "保存后本机留存 · 多端同步" : "保存在本机"
        onBack: Providers.navigator.pop()
    }
}
