pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The duty ledger of today's month: the title and totals, and, when not collapsible or
// expanded, one line a day with the planned member, the member on duty with the check-in
// mark, and the reason of a change. Shows nothing while the roster has no members.
GlassContainer {
    id: root

    property DutyCardsState cards: DutyCardsState {}
    property bool collapsible: false
    property bool expanded: false
    readonly property bool tableShown: !collapsible || expanded
    readonly property color gold: "#C9A227"

    objectName: "duty-ledger-card"
    visible: root.cards.hasMembers
    level: GlassLevel.G2
    radius: 16
    padding: 14
    implicitHeight: visible ? column.implicitHeight + 28 : 0

    Column {
        id: column
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: 24
            AppIcon {
                id: ledgerIcon
                anchors.verticalCenter: parent.verticalCenter
                name: "checklist"
                size: 18
                color: Theme.palette.primary
            }
            Text {
                id: ledgerTitle
                objectName: "duty-ledger-title"
                anchors.left: ledgerIcon.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.cards.ledgerTitle
                color: Theme.palette.ink
                font: Theme.textFont(14.5, 800)
            }
            AppIcon {
                id: toggle
                objectName: "duty-ledger-toggle"
                visible: root.collapsible
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: root.expanded ? "expand_less" : "expand_more"
                size: 20
                color: Theme.palette.inkSecondary
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: root.expanded = !root.expanded
                }
            }
        }

        Text {
            objectName: "duty-ledger-summary"
            width: parent.width
            textFormat: Text.PlainText
            text: root.cards.ledgerSummary
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.palette.inkSecondary
            font: Theme.textFont(11.5, 600)
        }

        Item {
            visible: root.tableShown
            width: parent.width
            height: 18
            Text {
                width: 68
                text: "日期"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10.5, 700)
            }
            Text {
                x: 68
                width: 52
                text: "应值"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10.5, 700)
            }
            Text {
                x: 120
                text: "实值"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10.5, 700)
            }
            Text {
                anchors.right: parent.right
                width: 34
                horizontalAlignment: Text.AlignRight
                text: "状态"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10.5, 700)
            }
        }

        Column {
            visible: root.tableShown
            width: parent.width

            Repeater {
                model: root.tableShown ? root.cards.ledger : null
                delegate: Item {
                    id: line
                    required property string key
                    required property string dateText
                    required property bool isToday
                    required property string planned
                    required property string actual
                    required property string tone
                    required property string leaders
                    required property string status
                    required property bool statusAccent
                    objectName: "duty-ledger-row-" + key
                    width: parent.width
                    height: 26

                    Text {
                        width: 68
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: line.dateText
                        color: line.isToday ? Theme.palette.primary : Theme.palette.inkSecondary
                        font: Theme.textFont(11.5, line.isToday ? 800 : 500)
                    }
                    Text {
                        x: 68
                        width: 50
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: line.planned
                        elide: Text.ElideRight
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(11.5, 500)
                    }
                    Row {
                        x: 120
                        width: parent.width - 120 - 40
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Text {
                            objectName: "duty-ledger-actual-" + line.key
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: line.actual
                            color: line.tone === "mine" ? root.gold
                                 : line.tone === "checked" ? Theme.palette.ink : Theme.palette.inkTertiary
                            font: Theme.textFont(11.5, line.tone === "mine" ? 800 : (line.tone === "checked" ? 600 : 500))
                        }
                        Rectangle {
                            visible: line.leaders.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: leadersText.implicitWidth + 10
                            height: 17
                            radius: 8.5
                            color: Theme.palette.controlFill
                            Text {
                                id: leadersText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: line.leaders
                                color: Theme.palette.inkSecondary
                                font: Theme.textFont(9.5, 600)
                            }
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34
                        horizontalAlignment: Text.AlignRight
                        textFormat: Text.PlainText
                        text: line.status
                        color: line.statusAccent ? Theme.palette.primary : Theme.palette.inkTertiary
                        font: Theme.textFont(11, line.statusAccent ? 700 : 500)
                    }
                }
            }
        }
    }
}
