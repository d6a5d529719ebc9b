pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The page of the route "/duty-roster": the rotation list, the anchor day, absences, swaps
// and covers, and the next 14 days, each section on its own card, scrolling as one. Every
// change is stored at once; the add sheets stay open with their entries when a change is
// refused or cannot be stored.
AppPageBackground {
    id: root

    readonly property color gold: "#C9A227"
    // Which date the picker is choosing: "anchor", "absenceStart", "absenceEnd" or "swapDay".
    property string picking

    objectName: "duty-roster-page"
    safeArea: true

    // Each date button's picker: its heading and its days (the end of an absence from its
    // start on).
    function pickDate(what: string, initial: date) {
        root.picking = what;
        const headings = { anchor: "选择起始锚点日", absenceStart: "离岗开始日", absenceEnd: "离岗结束日（含）",
                           swapDay: "换班生效日" };
        const first = what === "absenceEnd" ? roster.absenceStart : roster.firstPickable;
        picker.showDateIn(initial, first, roster.lastPickable, headings[what]);
    }

    DutyRosterPageState {
        id: roster
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
    }

    CompactTopBar {
        id: topBar
        objectName: "duty-topbar"
        x: 8
        y: 6
        width: parent.width - 16
        title: "值班排班"
        subtitle: "名单循环 · 特殊期 · 换班 · 14 天预览"
        hasBack: true
        onBack: Providers.navigator.pop()
    }

    Flickable {
        id: scroller
        objectName: "duty-scroll"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: sections.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // One column on a phone; from 980 wide the list, anchor, absences and swaps on the
        // left and the preview on the right.
        Flow {
            id: sections
            readonly property bool twoColumns: scroller.width >= 980
            readonly property real columnWidth: twoColumns ? (width - spacing) / 2 : width
            x: Math.max(12, (scroller.width - 1160) / 2)
            y: 4
            width: Math.min(scroller.width - 24, 1160)
            spacing: 12

            Column {
                width: sections.columnWidth
                spacing: 12

                // ---- Members ----
                GlassContainer {
                    objectName: "duty-members-card"
                    width: parent.width
                    height: membersColumn.implicitHeight + 28
                    level: GlassLevel.G2
                    radius: 16
                    padding: 14

                    Column {
                        id: membersColumn
                        width: parent.width
                        spacing: 10
                        DutySectionTitle {
                            width: parent.width
                            title: "轮班名单"
                            subtitle: "长按拖拽调整顺序（顺序即轮班顺序）"
                            actionText: " 加人"
                            actionKey: "duty-add-member"
                            onAction: {
                                memberName.clear();
                                memberSheet.leader = false;
                                memberSheet.open();
                                memberName.takeFocus();
                            }
                        }
                        Text {
                            objectName: "duty-members-empty"
                            visible: !roster.hasMembers
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            topPadding: 8
                            bottomPadding: 8
                            text: "名单为空——先加入值班人员"
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(12.5, 500)
                        }
                        ListView {
                            id: memberList
                            objectName: "duty-member-list"
                            visible: roster.hasMembers
                            width: parent.width
                            height: contentHeight
                            interactive: false
                            reuseItems: true
                            model: roster.members
                            delegate: DutyMemberRow {
                                rowCount: memberList.count
                                onRenameAsked: id => renameDialog.ask(id)
                                onRemoveAsked: id => {
                                    removeConfirm.memberId = id;
                                    removeConfirm.text = roster.removeQuestion(id);
                                    removeConfirm.ask();
                                }
                                onSelfBound: id => roster.bindSelf(id)
                                onSelfUnbound: roster.unbindSelf()
                                onLeaderSwitched: (id, on) => roster.setLeaderOnly(id, on)
                                onMoved: (from, to) => roster.moveMember(from, to)
                            }
                        }
                    }
                }

                // ---- Anchor ----
                GlassContainer {
                    objectName: "duty-anchor-card"
                    width: parent.width
                    height: anchorColumn.implicitHeight + 28
                    level: GlassLevel.G2
                    radius: 16
                    padding: 14

                    Column {
                        id: anchorColumn
                        width: parent.width
                        spacing: 6
                        Item {
                            width: parent.width
                            height: Math.max(anchorTitle.implicitHeight, anchorPill.height)
                            DutySectionTitle {
                                id: anchorTitle
                                anchors.left: parent.left
                                anchors.right: anchorPill.left
                                anchors.rightMargin: 8
                                title: "起始锚点日"
                                subtitle: "当日为名单第 1 人值班，前后无限循环"
                            }
                            DutyDateButton {
                                id: anchorPill
                                objectName: "duty-anchor-row"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                dayKey: roster.anchorKey
                                onTapped: root.pickDate("anchor", roster.anchorDate)
                            }
                        }
                        Text {
                            width: parent.width
                            text: "历史与未来同一公式推算（O(1)，无跳跃）"
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(10.5, 500)
                        }
                    }
                }

                // ---- Absences ----
                GlassContainer {
                    objectName: "duty-absence-card"
                    width: parent.width
                    height: absenceColumn.implicitHeight + 28
                    level: GlassLevel.G2
                    radius: 16
                    padding: 14

                    Column {
                        id: absenceColumn
                        width: parent.width
                        spacing: 8
                        DutySectionTitle {
                            width: parent.width
                            title: "特殊期（离岗）"
                            subtitle: "培训/出差/请假区间内不参与排班"
                            actionText: " 录入"
                            actionKey: "duty-add-absence"
                            onAction: {
                                if (roster.openAbsenceForm()) {
                                    absenceReason.clear();
                                    absenceSheet.open();
                                }
                            }
                        }
                        Text {
                            objectName: "duty-absence-empty"
                            visible: roster.absences.count === 0
                            text: "暂无离岗记录"
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(12, 500)
                        }
                        ListView {
                            objectName: "duty-absence-list"
                            visible: roster.absences.count > 0
                            width: parent.width
                            height: contentHeight
                            interactive: false
                            reuseItems: true
                            model: roster.absences
                            delegate: Item {
                                id: absenceRow
                                required property string absenceId
                                required property string name
                                required property string range
                                objectName: "duty-absence-" + absenceId
                                width: ListView.view.width
                                height: 34
                                Text {
                                    id: absenceName
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    text: absenceRow.name
                                    color: Theme.palette.ink
                                    font: Theme.textFont(13, 700)
                                }
                                Text {
                                    anchors.left: absenceName.right
                                    anchors.leftMargin: 8
                                    anchors.right: absenceRemove.left
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    text: absenceRow.range
                                    elide: Text.ElideRight
                                    color: Theme.palette.inkSecondary
                                    font: Theme.textFont(12, 500)
                                }
                                AppIcon {
                                    id: absenceRemove
                                    objectName: "duty-remove-absence-" + absenceRow.absenceId
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "close"
                                    size: 15
                                    color: Theme.palette.inkTertiary
                                    TapArea {
                                        anchors.fill: parent
                                        anchors.margins: -6
                                        onClicked: roster.removeAbsence(absenceRow.absenceId)
                                    }
                                }
                            }
                        }
                    }
                }

                // ---- Swaps ----
                GlassContainer {
                    objectName: "duty-swap-card"
                    width: parent.width
                    height: swapColumn.implicitHeight + 28
                    level: GlassLevel.G2
                    radius: 16
                    padding: 14

                    Column {
                        id: swapColumn
                        width: parent.width
                        spacing: 8
                        DutySectionTitle {
                            width: parent.width
                            title: "换班 / 顶替"
                            subtitle: "同日多条按录入顺序累积生效"
                            actionText: " 录入"
                            actionKey: "duty-add-swap"
                            onAction: {
                                if (roster.openSwapForm())
                                    swapSheet.open();
                            }
                        }
                        Text {
                            objectName: "duty-swap-empty"
                            visible: roster.swaps.count === 0
                            text: "暂无换班记录"
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(12, 500)
                        }
                        ListView {
                            objectName: "duty-swap-list"
                            visible: roster.swaps.count > 0
                            width: parent.width
                            height: contentHeight
                            interactive: false
                            reuseItems: true
                            model: roster.swaps
                            delegate: Item {
                                id: swapRow
                                required property string swapId
                                required property string dayKey
                                required property string text
                                required property string kindLabel
                                required property bool isSwap
                                objectName: "duty-swap-" + swapId
                                width: ListView.view.width
                                height: 34
                                Text {
                                    id: swapDay
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    text: swapRow.dayKey
                                    color: Theme.palette.inkSecondary
                                    font: Theme.textFont(12, 600)
                                }
                                Text {
                                    anchors.left: swapDay.right
                                    anchors.leftMargin: 10
                                    anchors.right: swapChip.left
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    text: swapRow.text
                                    elide: Text.ElideRight
                                    color: Theme.palette.ink
                                    font: Theme.textFont(13, 700)
                                }
                                Rectangle {
                                    id: swapChip
                                    anchors.right: swapRemove.left
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: swapChipText.implicitWidth + 12
                                    height: 20
                                    radius: 10
                                    readonly property color tone: swapRow.isSwap ? root.gold : Theme.palette.primary
                                    color: Theme.withOpacity(tone, 0.14)
                                    Text {
                                        id: swapChipText
                                        anchors.centerIn: parent
                                        textFormat: Text.PlainText
                                        text: swapRow.kindLabel
                                        color: swapChip.tone
                                        font: Theme.textFont(10.5, 700)
                                    }
                                }
                                AppIcon {
                                    id: swapRemove
                                    objectName: "duty-remove-swap-" + swapRow.swapId
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "close"
                                    size: 15
                                    color: Theme.palette.inkTertiary
                                    TapArea {
                                        anchors.fill: parent
                                        anchors.margins: -6
                                        onClicked: roster.removeSwap(swapRow.swapId)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // ---- Preview ----
            GlassContainer {
                objectName: "duty-preview-card"
                width: sections.columnWidth
                height: previewColumn.implicitHeight + 28
                level: GlassLevel.G2
                radius: 16
                padding: 14

                Column {
                    id: previewColumn
                    width: parent.width
                    spacing: 4
                    DutySectionTitle {
                        width: parent.width
                        title: "未来 14 天预览"
                        subtitle: "名单/规则变更后即时重算"
                    }
                    Repeater {
                        model: roster.preview
                        delegate: Item {
                            id: previewRow
                            required property int index
                            required property string dateText
                            required property bool isToday
                            required property string name
                            required property bool mine
                            required property string origin
                            objectName: "duty-preview-" + index
                            width: previewColumn.width
                            height: 30
                            Rectangle {
                                visible: previewRow.index > 0
                                width: parent.width
                                height: 1
                                color: Theme.palette.hairline
                            }
                            Text {
                                id: previewDate
                                width: 110
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: previewRow.dateText
                                color: previewRow.isToday ? Theme.palette.primary : Theme.palette.inkSecondary
                                font: Theme.textFont(12.5, previewRow.isToday ? 800 : 500)
                            }
                            Text {
                                objectName: "duty-preview-name-" + previewRow.index
                                anchors.left: previewDate.right
                                anchors.right: previewOrigin.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: previewRow.name
                                elide: Text.ElideRight
                                color: previewRow.mine ? root.gold : Theme.palette.ink
                                font: Theme.textFont(13, previewRow.mine ? 800 : 600)
                            }
                            Text {
                                id: previewOrigin
                                objectName: "duty-preview-origin-" + previewRow.index
                                visible: previewRow.origin.length > 0
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: previewRow.origin
                                color: Theme.palette.primary
                                font: Theme.textFont(11, 700)
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- Sheets and dialogs ----

    DutySheet {
        id: memberSheet
        property bool leader: false
        title: "加入值班人员"

        FormTextField {
            id: memberName
            objectName: "duty-member-name-input"
            width: parent.width
            hint: "姓名"
            // Enter adds the member as "保存" does.
            onAccepted: memberSave.tapped()
        }
        Item {
            objectName: "duty-member-leader-check"
            width: parent.width
            height: 28
            Rectangle {
                id: leaderBox
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 5
                color: memberSheet.leader ? root.gold : "transparent"
                border.width: memberSheet.leader ? 0 : 1.5
                border.color: Theme.palette.inkTertiary
                AppIcon {
                    visible: memberSheet.leader
                    anchors.centerIn: parent
                    name: "check"
                    size: 14
                    color: "white"
                }
            }
            Text {
                anchors.left: leaderBox.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "仅记录带班（领导：不参与排班轮转）"
                elide: Text.ElideRight
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12.5, 500)
            }
            TapArea {
                anchors.fill: parent
                onClicked: memberSheet.leader = !memberSheet.leader
            }
        }
        DutySaveButton {
            id: memberSave
            objectName: "duty-member-save"
            width: parent.width
            onTapped: {
                if (roster.addMember(memberName.text, memberSheet.leader))
                    memberSheet.close();
            }
        }
    }

    DutySheet {
        id: absenceSheet
        title: "录入离岗区间"

        DutyMemberPicker {
            width: parent.width
            caption: "谁离岗"
            keyPrefix: "duty-absence-member-"
            choices: roster.memberChoices
            selectedId: roster.absenceMemberId
            onPicked: id => roster.absenceMemberId = id
        }
        Row {
            spacing: 8
            DutyDateButton {
                objectName: "duty-absence-start"
                icon: "login"
                dayKey: roster.absenceStartKey
                onTapped: root.pickDate("absenceStart", roster.absenceStart)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "~"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(14, 600)
            }
            DutyDateButton {
                objectName: "duty-absence-end"
                icon: "logout"
                dayKey: roster.absenceEndKey
                onTapped: root.pickDate("absenceEnd", roster.absenceEnd)
            }
        }
        FormTextField {
            id: absenceReason
            objectName: "duty-absence-reason"
            width: parent.width
            hint: "事由（培训/出差/请假…）"
        }
        DutySaveButton {
            objectName: "duty-absence-save"
            width: parent.width
            onTapped: {
                if (roster.saveAbsence(absenceReason.text))
                    absenceSheet.close();
            }
        }
    }

    DutySheet {
        id: swapSheet
        title: "录入换班 / 顶替"

        DutyDateButton {
            objectName: "duty-swap-date"
            dayKey: roster.swapDayKey
            onTapped: root.pickDate("swapDay", roster.swapDay)
        }
        Row {
            width: parent.width
            spacing: 8
            Repeater {
                model: [{ key: "duty-swap-kind-swap", label: "换班（对调）" },
                        { key: "duty-swap-kind-cover", label: "顶替（单向）" }]
                delegate: Rectangle {
                    id: kindChip
                    required property var modelData
                    required property int index
                    readonly property bool chosen: roster.swapKind === index
                    objectName: modelData.key
                    width: (parent.width - 8) / 2
                    height: 34
                    radius: 17
                    color: chosen ? root.gold : Theme.palette.controlFill
                    border.width: 1
                    border.color: chosen ? root.gold : Theme.palette.hairline
                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: kindChip.modelData.label
                        color: kindChip.chosen ? "white" : Theme.palette.ink
                        font: Theme.textFont(12.5, 700)
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: roster.swapKind = kindChip.index
                    }
                }
            }
        }
        DutyMemberPicker {
            width: parent.width
            caption: roster.swapFirstCaption
            keyPrefix: "duty-swap-first-"
            choices: roster.memberChoices
            selectedId: roster.swapFirstId
            onPicked: id => roster.swapFirstId = id
        }
        DutyMemberPicker {
            width: parent.width
            caption: roster.swapSecondCaption
            keyPrefix: "duty-swap-second-"
            choices: roster.memberChoices
            selectedId: roster.swapSecondId
            onPicked: id => roster.swapSecondId = id
        }
        DutySaveButton {
            objectName: "duty-swap-save"
            width: parent.width
            onTapped: {
                if (roster.saveSwap())
                    swapSheet.close();
            }
        }
    }

    DutyRenameDialog {
        id: renameDialog
        // A name that could not be stored comes back for another try.
        onSaved: (id, text) => {
            if (!roster.renameMember(id, text))
                renameDialog.open(id, text);
        }
        function ask(id: string) {
            open(id, roster.memberName(id));
        }
    }

    AppConfirmDialog {
        id: removeConfirm
        property string memberId
        objectName: "duty-remove-confirm"
        title: "移出名单"
        okText: "移出"
        onAnswered: yes => {
            if (yes)
                roster.removeMember(removeConfirm.memberId);
        }
    }

    CalendarCardPicker {
        id: picker
        anchors.fill: parent
        onPicked: (dateTime, timed) => {
            if (root.picking === "anchor")
                roster.setAnchor(dateTime);
            else if (root.picking === "absenceStart")
                roster.pickAbsenceStart(dateTime);
            else if (root.picking === "absenceEnd")
                roster.pickAbsenceEnd(dateTime);
            else if (root.picking === "swapDay")
                roster.pickSwapDay(dateTime);
        }
    }
}
