pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ledra

// The personal dossier: the avatar, name and subtitle in the header card, then the basic
// information, the biography and the work history as far as they are filled, or an empty
// card that leads to the editor. It reads the resume again whenever it comes back on top.
AppPageBackground {
    id: root
    objectName: "profile-view-page"

    ProfileViewState {
        id: view
        container: Providers
    }

    StackView.onActivated: view.reload()

    component Card: GlassContainer {
        level: GlassLevel.G2
        radius: 18
        padding: 16
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: 52
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 28, 560)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 12

            Card {
                objectName: "profile-view-header"
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 8
                    Item {
                        width: parent.width
                        height: 96
                        Item {
                            objectName: "profile-view-avatar"
                            anchors.centerIn: parent
                            width: 92
                            height: 92
                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: "transparent"
                                border.width: 3
                                border.color: Theme.palette.primary
                            }
                            AvatarBubble {
                                anchors.centerIn: parent
                                size: 80
                                name: Providers.auth.name
                                avatar: Providers.auth.avatar
                            }
                            Rectangle {
                                x: 66; y: 66; width: 24; height: 24; radius: 12
                                color: Theme.palette.primary
                                border.width: 2
                                border.color: Theme.palette.isDark ? Theme.palette.glass2Fill : "white"
                                AppIcon { anchors.centerIn: parent; name: "photo_camera"; size: 13; color: "white" }
                            }
                            TapArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: AccountScreens.openAvatarViewer(root)
                                onPressAndHold: AccountScreens.changeAvatar(root)
                            }
                        }
                        Rectangle {
                            objectName: "profile-view-edit"
                            anchors.right: parent.right
                            width: editRow.implicitWidth + 20
                            height: 28
                            radius: 14
                            color: Theme.withOpacity(Theme.palette.primary, 0.12)
                            Row {
                                id: editRow
                                anchors.centerIn: parent
                                spacing: 3
                                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "edit"; size: 13; color: Theme.palette.primary }
                                Text { anchors.verticalCenter: parent.verticalCenter; text: "编辑档案"; color: Theme.palette.primary; font: Theme.textFont(12, 700) }
                            }
                            TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: Providers.navigator.push("/profile-edit") }
                        }
                    }
                    Text {
                        objectName: "profile-view-name"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: Providers.auth.name
                        color: Theme.palette.ink
                        font: Theme.textFont(22, 800)
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "profile-view-subtitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: Providers.auth.subtitle
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13, 400)
                        elide: Text.ElideRight
                    }
                }
            }

            Card {
                objectName: "profile-view-empty"
                visible: view.empty
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 10
                    AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "badge"; size: 36; color: Theme.palette.primary }
                    Text {
                        width: parent.width; horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: "个人档案尚未建立"; color: Theme.palette.ink; font: Theme.textFont(16, 700)
                    }
                    Text {
                        width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                        text: "补充简历、基本信息与工作履历，形成完整的个人档案"
                        color: Theme.palette.inkTertiary; font: Theme.textFont(12.5, 400)
                    }
                    Rectangle {
                        objectName: "profile-view-empty-edit"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 120
                        height: 36
                        radius: 18
                        color: Theme.palette.primary
                        Text { anchors.centerIn: parent; text: "建立档案"; color: "white"; font: Theme.textFont(13.5, 700) }
                        TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: Providers.navigator.push("/profile-edit") }
                    }
                }
            }

            SectionHeader { visible: !view.empty && view.infoCells.length > 0; width: parent.width; title: "基本信息" }
            Card {
                objectName: "profile-view-info"
                visible: !view.empty && view.infoCells.length > 0
                width: parent.width
                Flow {
                    id: cells
                    width: parent.width
                    spacing: 12
                    readonly property real cellWidth: width >= 440 ? (width - 24) / 3 : (width - 12) / 2
                    Repeater {
                        model: view.infoCells
                        delegate: Column {
                            id: cell
                            required property var modelData
                            width: cells.cellWidth
                            spacing: 3
                            Text { textFormat: Text.PlainText; text: cell.modelData.label; color: Theme.palette.inkTertiary; font: Theme.textFont(11, 500) }
                            Text {
                                width: parent.width; text: cell.modelData.value; color: Theme.palette.ink
                                font: Theme.textFont(14, 700); elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            SectionHeader { visible: !view.empty && view.hasBio; width: parent.width; title: "个人简历" }
            Card {
                objectName: "profile-view-bio"
                visible: !view.empty && view.hasBio
                width: parent.width
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: view.bio
                    color: Theme.palette.ink
                    font: Theme.textFont(14, 400)
                    wrapMode: Text.Wrap
                    lineHeight: 1.6
                }
            }

            SectionHeader {
                visible: !view.empty && view.works.count > 0
                width: parent.width
                title: "工作履历"
                subtitle: view.works.count + " 段"
            }
            Card {
                objectName: "profile-view-works"
                visible: !view.empty && view.works.count > 0
                width: parent.width
                ListView {
                    id: works
                    width: parent.width
                    height: contentHeight
                    interactive: false
                    reuseItems: true
                    model: view.works
                    delegate: Item {
                        id: workRow
                        required property int index
                        required property string period
                        required property string org
                        required property string title
                        required property bool first
                        required property bool last
                        objectName: "profile-view-work-" + index
                        width: works.width
                        height: Math.max(64, info.height + 16)
                        Rectangle {
                            x: 7; width: 2; y: workRow.first ? 12 : 0; height: 14 - y
                            color: Theme.withOpacity(Theme.palette.primary, 0.35)
                        }
                        Rectangle { x: 3; y: 14; width: 10; height: 10; radius: 5; color: Theme.palette.primary }
                        Rectangle {
                            objectName: "profile-view-work-line"
                            x: 7; y: 24; width: 2; height: parent.height - 24
                            visible: !workRow.last
                            color: Theme.withOpacity(Theme.palette.primary, 0.35)
                        }
                        Column {
                            id: info
                            x: 26
                            y: 8
                            width: parent.width - 26
                            spacing: 4
                            Rectangle {
                                width: periodText.implicitWidth + 16
                                height: 22
                                radius: 11
                                color: Theme.withOpacity(Theme.palette.primary, 0.1)
                                Text { id: periodText; anchors.centerIn: parent; textFormat: Text.PlainText; text: workRow.period; color: Theme.palette.primary; font: Theme.textFont(11, 700) }
                            }
                            Text { width: parent.width; textFormat: Text.PlainText; text: workRow.org; color: Theme.palette.ink; font: Theme.textFont(14.5, 700); elide: Text.ElideRight }
                            Text { visible: workRow.title.length > 0; textFormat: Text.PlainText; text: workRow.title; color: Theme.palette.inkSecondary; font: Theme.textFont(12.5, 400) }
                        }
                    }
                }
            }

            Text {
                width: parent.width
                topPadding: 6
                horizontalAlignment: Text.AlignHCenter
                text: "档案保存在本机 · 登录后随账号多端同步"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11, 400)
            }
        }
    }

    CompactTopBar {
        width: parent.width
        height: 52
        hasBack: true
        title: "个人档案"
        subtitle: Providers.auth.guest ? "本机留存" : "本机留存 · 多端同步"
        onBack: Providers.navigator.pop()
    }
}
