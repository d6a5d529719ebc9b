import QtQuick
import Ledra

// Today's duty: who is on duty, the user's own next turn, the check-in of the user's own
// duty and the way to the roster page; with no members, the set-up line.
GlassContainer {
    id: root

    property DutyCardsState cards: DutyCardsState {}
    readonly property color gold: "#C9A227"

    objectName: "duty-today-card"
    level: GlassLevel.G2
    radius: 16
    padding: 14
    implicitHeight: (root.cards.hasMembers ? body.implicitHeight : setup.implicitHeight) + 28

    Row {
        id: setup
        visible: !root.cards.hasMembers
        width: parent.width
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "shield"
            size: 18
            color: root.gold
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "值班排班未配置"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(13, 600)
        }
        Text {
            objectName: "duty-today-setup"
            anchors.verticalCenter: parent.verticalCenter
            text: "去设置"
            color: Theme.palette.primary
            font: Theme.textFont(13, 700)
            TapArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: root.cards.openRoster()
            }
        }
    }

    Column {
        id: body
        visible: root.cards.hasMembers
        width: parent.width
        spacing: 10

        Item {
            width: parent.width
            height: 22
            AppIcon {
                id: shield
                anchors.verticalCenter: parent.verticalCenter
                name: "shield"
                size: 18
                color: root.gold
            }
            Text {
                id: todayTitle
                anchors.left: shield.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: "今日值班"
                color: Theme.palette.ink
                font: Theme.textFont(14.5, 800)
            }
            Rectangle {
                objectName: "duty-today-origin"
                visible: root.cards.originLabel.length > 0
                anchors.left: todayTitle.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: originText.implicitWidth + 10
                height: 18
                radius: 9
                color: Theme.withOpacity(Theme.palette.primary, 0.12)
                Text {
                    id: originText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.cards.originLabel
                    color: Theme.palette.primary
                    font: Theme.textFont(10, 700)
                }
            }
            Item {
                objectName: "duty-today-manage"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: manageRow.implicitWidth
                height: manageRow.implicitHeight
                Row {
                    id: manageRow
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "值班管理"
                        color: Theme.palette.primary
                        font: Theme.textFont(12, 700)
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 16
                        color: Theme.palette.primary
                    }
                }
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.cards.openRoster()
                }
            }
        }

        Item {
            width: parent.width
            height: 30
            Rectangle {
                id: pill
                objectName: "duty-today-pill"
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 20
                height: 28
                radius: 14
                color: root.cards.mine ? Theme.withOpacity(root.gold, 0.14) : Theme.palette.controlFill
                border.width: root.cards.mine ? 1 : 0
                border.color: root.gold
                Text {
                    id: pillText
                    objectName: "duty-today-name"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.cards.mine ? "我 · " + root.cards.nameShown : root.cards.nameShown
                    color: root.cards.mine ? root.gold : Theme.palette.ink
                    font: Theme.textFont(13.5, 800)
                }
            }
            Text {
                objectName: "duty-today-line"
                anchors.left: pill.right
                anchors.leftMargin: 10
                anchors.right: checkin.visible ? checkin.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.cards.ownTurnLine
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.cards.mine ? root.gold : Theme.palette.inkSecondary
                font: Theme.textFont(12, root.cards.mine ? 700 : 500)
            }
            Rectangle {
                id: checkin
                objectName: root.cards.checkinDone ? "duty-checkin-undo" : "duty-checkin-do"
                visible: root.cards.checkinShown
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: checkinRow.implicitWidth + 16
                height: 28
                radius: 14
                color: root.cards.checkinDone ? Theme.palette.controlFill : root.gold
                Row {
                    id: checkinRow
                    anchors.centerIn: parent
                    spacing: 3
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.cards.checkinDone ? "undo" : "check"
                        size: 14
                        color: root.cards.checkinDone ? root.gold : "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.cards.checkinDone ? "撤销" : "我值了"
                        color: root.cards.checkinDone ? root.gold : "white"
                        font: Theme.textFont(12, 700)
                    }
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: {
                        root.cards.openCheckin();
                        checkinDialog.open();
                    }
                }
            }
        }

        Text {
            objectName: "duty-today-note"
            visible: root.cards.note.length > 0
            width: parent.width
            textFormat: Text.PlainText
            text: root.cards.note
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
    }

    Connections {
        target: root.cards
        function onToastRequested(message: string, icon: string) {
            AppToast.show(message, { icon: icon });
        }
    }

    // Made over the whole window, so that the card does not cut it.
    DutyCheckinDialog {
        id: checkinDialog
        parent: root.Window.window ? root.Window.window.contentItem : root
        cards: root.cards
    }
}
