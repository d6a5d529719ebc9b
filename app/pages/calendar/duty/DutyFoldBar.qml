import QtQuick
import Ledra

// The one-line strip naming today's duty person; tapped, it unfolds into the today card and
// the month ledger with a strip that folds it again. Shows nothing while the roster has no
// members.
Column {
    id: root

    readonly property DutyCardsState cards: cardsState
    readonly property color gold: "#C9A227"
    property bool unfolded: false

    objectName: "home-duty-bar"
    visible: cardsState.hasMembers
    spacing: 8

    DutyCardsState {
        id: cardsState
    }

    GlassContainer {
        objectName: "home-duty-toggle"
        visible: !root.unfolded
        width: root.width
        height: 44
        level: GlassLevel.G2
        radius: 14
        tappable: true
        onTapped: root.unfolded = true

        Rectangle {
            id: badge
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            radius: 8
            color: Theme.withOpacity(cardsState.mine ? root.gold : Theme.palette.primary, 0.14)
            AppIcon {
                anchors.centerIn: parent
                name: "shield"
                size: 15
                color: cardsState.mine ? root.gold : Theme.palette.primary
            }
        }
        Text {
            id: foldName
            objectName: "home-duty-name"
            anchors.left: badge.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: "今日值班 · " + cardsState.nameShown
            color: Theme.palette.ink
            font: Theme.textFont(13, 700)
        }
        Text {
            objectName: "home-duty-line"
            anchors.left: foldName.right
            anchors.leftMargin: 10
            anchors.right: unfoldIcon.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: cardsState.ownTurnLine
            elide: Text.ElideRight
            maximumLineCount: 1
            color: cardsState.mine ? root.gold : Theme.palette.inkSecondary
            font: Theme.textFont(12, cardsState.mine ? 700 : 500)
        }
        AppIcon {
            id: unfoldIcon
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 20
            color: Theme.palette.inkSecondary
        }
    }

    DutyTodayCard {
        visible: root.unfolded
        width: root.width
        cards: cardsState
    }

    DutyLedgerCard {
        visible: root.unfolded && cardsState.hasMembers
        width: root.width
        cards: cardsState
        collapsible: true
    }

    GlassContainer {
        objectName: "home-duty-collapse"
        visible: root.unfolded
        width: root.width
        height: 36
        level: GlassLevel.G2
        radius: 12
        tappable: true
        onTapped: root.unfolded = false

        Row {
            anchors.centerIn: parent
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "收起值班卡"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12, 600)
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "expand_less"
                size: 18
                color: Theme.palette.inkSecondary
            }
        }
    }
}
