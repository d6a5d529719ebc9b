pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The left column of the desktop shell: the brand, the grouped section entries (the records
// group folds away), the update notice, the sync badge with the version, and the account
// card with its menu. Choosing an entry sets the shell's section.
Item {
    id: root

    readonly property Item overlayParent: Window.window ? Window.window.contentItem : root

    objectName: "side-nav"

    function openAccountMenu() {
        const card = accountCard.mapToItem(null, 0, 0);
        const window = root.Window.window;
        const place = navState.menuRect(card.x, card.y, accountCard.width, accountCard.height,
                                        window ? window.width : root.width);
        const menu = accountMenu.createObject(root.overlayParent, {
            place: place, entries: navState.accountMenu, opener: accountCard,
            width: root.overlayParent.width, height: root.overlayParent.height }) as DesktopAccountMenu;
        menu.chosen.connect(key => navState.chooseAccountMenu(key));
    }

    DesktopShellState {
        id: shellState
    }

    DesktopSideNavState {
        id: navState
        onLogoutConfirmationRequested: {
            const dialog = logoutDialog.createObject(root.overlayParent);
            dialog.answered.connect(yes => {
                dialog.destroy();
                if (yes)
                    navState.logoutConfirmed();
            });
            dialog.ask();
        }
        onUpdateDialogRequested: updateDialog.createObject(root.overlayParent,
            { width: root.overlayParent.width, height: root.overlayParent.height })
        onDeleteAccountRequested: deleteAccountDialog.createObject(root.overlayParent,
            { width: root.overlayParent.width, height: root.overlayParent.height })
    }

    Component { id: accountMenu; DesktopAccountMenu {} }
    Component { id: logoutDialog; LogoutConfirmDialog {} }
    Component { id: updateDialog; UpdateDialog {} }
    Component { id: deleteAccountDialog; DeleteAccountDialog {} }

    component Caption: Text {
        leftPadding: 12
        topPadding: 10
        bottomPadding: 3
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 700, 2)
    }

    component Entry: DesktopNavItem {
        width: entries.width
        selected: shellState.section === section
        onTapped: shellState.chooseSection(section)
    }

    // The brand.
    Item {
        id: brand
        x: 16
        y: 18
        width: parent.width - 32
        height: 40

        BrandMark {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            size: BrandMarkSize.S36
        }
        Column {
            anchors.left: mark.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                width: parent.width
                text: "Ombrel"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: "个人Ombrel · Veil Edition"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10.5, 500)
                elide: Text.ElideRight
            }
        }
    }

    // The lowest the entries reach: above the update notice, or the sync badge.
    readonly property real entriesEnd: (updatePill.visible ? updatePill.y : footer.y) - 8
    // The entries with 设置 do not fit (a short window, the banner over the columns): 设置
    // stays in view at the foot of the entries, and the others scroll above it.
    readonly property bool crowded: brand.y + brand.height + 12 + entries.implicitHeight + settingsEntry.implicitHeight
                                    > entriesEnd

    Flickable {
        id: scroller
        anchors.top: brand.bottom
        anchors.topMargin: 12
        height: Math.max(0, (root.crowded ? settingsEntry.y : root.entriesEnd) - y)
        x: 10
        width: parent.width - 20
        contentHeight: entries.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: entries
            width: scroller.width
            spacing: 1

            Caption { text: "常用" }
            Entry { section: "workbench"; icon: "home"; label: "工作台"; count: navState.workbenchCount }
            Entry { section: "calendar"; icon: "calendar_today"; label: "日历" }
            Entry { section: "records"; icon: "fact_check"; label: "记录" }

            Item {
                objectName: "side-records-toggle"
                width: parent.width
                height: recordsCaption.implicitHeight
                Caption {
                    id: recordsCaption
                    text: "记录"
                }
                AppIcon {
                    objectName: "side-records-chevron"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                    name: "expand_more"
                    size: 16
                    color: Theme.palette.inkTertiary
                    rotation: shellState.recordsExpanded ? 0 : -90
                    Behavior on rotation {
                        NumberAnimation { duration: 150 }
                    }
                }
                TapArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: shellState.toggleRecords()
                }
            }
            Repeater {
                model: shellState.recordsExpanded ? navState.moduleEntries : []
                Entry {
                    required property var modelData
                    section: modelData.section
                    icon: modelData.icon
                    label: modelData.label
                }
            }

            Caption { text: "资料" }
            Entry { section: "cabinet"; icon: "folder"; label: "文件管理" }
            Entry { section: "knowledge"; icon: "menu_book"; label: "知识库" }

            Caption { text: "数据" }
            Entry { section: "dataStats"; icon: "bar_chart"; label: "统计" }
            Entry { section: "dataWeekly"; icon: "article"; label: "周报" }
        }
    }

    // 其他 with 设置: right after the entries, or at their foot where they scroll.
    Column {
        id: settingsEntry
        x: 10
        y: root.crowded ? root.entriesEnd - implicitHeight : scroller.y + entries.implicitHeight
        width: parent.width - 20
        spacing: 1

        Caption { text: "其他" }
        Entry { section: "profile"; icon: "settings"; label: "设置" }
    }

    // The update notice, with its glow.
    SoftShadow {
        anchors.fill: updatePill
        visible: updatePill.visible
        radius: updatePill.radius
        shadow: Theme.palette.accentGlow
    }
    Rectangle {
        id: updatePill
        objectName: "side-update-pill"
        visible: navState.updateVisible
        anchors.bottom: footer.top
        anchors.bottomMargin: 10
        x: 12
        width: parent.width - 24
        height: 34
        radius: 17
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.palette.accentGradientStart }
            GradientStop { position: 1; color: Theme.palette.accentGradientEnd }
        }

        AppIcon {
            id: updateIcon
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "system_update"
            size: 16
            color: "white"
        }
        Text {
            objectName: "side-update-label"
            anchors.left: updateIcon.right
            anchors.leftMargin: 7
            anchors.right: dot.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: navState.updateLabel
            color: "white"
            font: Theme.textFont(12, 700)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            id: dot
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: "white"

            SequentialAnimation on opacity {
                running: updatePill.visible
                loops: Animation.Infinite
                NumberAnimation { from: 0.45; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 1; to: 0.45; duration: 1200; easing.type: Easing.InOutQuad }
            }
        }
        TapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: navState.openUpdate()
        }
    }

    // The sync badge and the version.
    Row {
        id: footer
        anchors.bottom: accountCard.top
        anchors.bottomMargin: 10
        x: 14
        spacing: 8

        Rectangle {
            id: syncBadge
            objectName: "side-sync-badge"
            readonly property color tone: navState.syncTone === "offline" ? Theme.palette.warning
                                        : navState.syncTone === "idle" ? Theme.palette.muted : Theme.palette.success
            anchors.verticalCenter: parent.verticalCenter
            width: badgeRow.implicitWidth + 16
            height: 22
            radius: 11
            color: Theme.withOpacity(tone, navState.syncTone === "offline" ? 0.14 : navState.syncTone === "idle" ? 0.12 : 0.13)
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: syncBadge.tone
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: navState.syncBadge
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(11, 600)
                }
            }
        }
        Text {
            objectName: "side-version"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: navState.versionLabel
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
    }

    // The account card.
    Rectangle {
        id: accountCard
        objectName: "side-account-card"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        x: 10
        width: parent.width - 20
        height: 52
        radius: 14
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.55)
        border.width: 1
        border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.9)

        Item {
            objectName: "side-account-entry"
            anchors.left: parent.left
            anchors.right: gear.left
            anchors.rightMargin: 6
            height: parent.height

            AvatarBubble {
                id: avatar
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                size: 34
                name: navState.accountName
                avatar: navState.accountAvatar
                online: navState.accountOnline
            }
            Text {
                objectName: "side-account-name"
                anchors.left: avatar.right
                anchors.leftMargin: 9
                anchors.right: chevron.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: navState.accountName
                color: Theme.palette.ink
                font: Theme.textFont(13.5, 700)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppIcon {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "unfold_more"
                size: 16
                color: Theme.palette.inkTertiary
            }
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.openAccountMenu()
            }
        }

        Rectangle {
            id: gear
            objectName: "side-account-gear"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 14
            color: Theme.palette.primary
            AppIcon {
                anchors.centerIn: parent
                name: "settings"
                size: 15
                color: "white"
            }
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: shellState.chooseSection("profile")
            }
        }
    }
}
