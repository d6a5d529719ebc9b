pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The seven days of a week: stacked day cards on the phone, seven columns on the desktop.
// A tap on a day hands it to the board.
Column {
    id: root

    required property CalendarBoardState board
    property bool phone: true

    spacing: 8

    Text {
        objectName: "cal-week-hint"
        textFormat: Text.PlainText
        text: root.board.weekHint
        color: Theme.palette.muted
        font: Theme.textFont(10.5, 600)
    }

    Grid {
        id: days
        width: parent.width
        columns: root.phone ? 1 : 7
        spacing: root.phone ? 7 : 8
        Repeater {
            model: root.board.weekDays
            GlassContainer {
                id: card
                required property string cellKey
                required property string dateKey
                required property string weekday
                required property int dayNum
                required property bool isToday
                required property bool rest
                required property string caption
                required property bool captionGreen
                required property bool holidayTint
                required property var entries
                required property int count
                readonly property real headWidth: root.phone ? 46 : width

                objectName: (root.phone ? "cal-week-card-" : "cal-week-col-") + cellKey.substring(cellKey.indexOf("-") + 1)
                level: GlassLevel.G2
                radius: 13
                width: root.phone ? days.width : Math.floor((days.width - 6 * days.spacing) / 7)
                height: root.phone ? Math.max(74, entryList.contentHeight + 20) : 336
                tappable: true
                onTapped: root.board.pickDay(card.dateKey)

                Rectangle {
                    anchors.fill: parent
                    radius: 13
                    color: card.holidayTint && !root.phone ? Theme.withOpacity(Theme.palette.seal, 0.05) : "transparent"
                    border.width: card.isToday ? 1.4 : 0
                    border.color: Theme.withOpacity(Theme.palette.primary, root.phone ? 0.45 : 0.5)
                }

                Column {
                    id: head
                    x: 0
                    y: root.phone ? 8 : 10
                    width: card.headWidth
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.PlainText
                        text: card.weekday
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(root.phone ? 9 : 10, 700)
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: root.phone ? 24 : 26
                        height: width
                        radius: width / 2
                        color: card.isToday ? Theme.palette.primary : "transparent"
                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: card.dayNum
                            color: card.isToday ? "white" : card.rest ? Theme.palette.danger : Theme.palette.ink
                            font: Theme.textFont(root.phone ? 15 : 17, 800)
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 4
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        text: card.caption
                        color: card.captionGreen ? Theme.palette.success : Theme.palette.inkTertiary
                        font: Theme.textFont(root.phone ? 7.5 : 9, card.captionGreen ? 800 : 500)
                    }
                }

                Rectangle {
                    visible: !root.phone
                    x: 8
                    y: head.y + head.height + 6
                    width: card.width - 16
                    height: 1
                    color: Theme.palette.hairline
                }

                ListView {
                    id: entryList
                    x: root.phone ? card.headWidth + 4 : 8
                    y: root.phone ? 10 : head.y + head.height + 14
                    width: card.width - x - 8
                    height: root.phone ? Math.max(contentHeight, 20) : card.height - y - 8
                    interactive: !root.phone
                    clip: true
                    reuseItems: true
                    spacing: 4
                    model: card.entries
                    delegate: Row {
                        id: line
                        required property string title
                        required property color color
                        spacing: 5
                        width: entryList.width
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 3
                            height: 11
                            radius: 1.5
                            color: line.color
                        }
                        Text {
                            width: line.width - 8
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                            text: line.title
                            color: Theme.palette.ink
                            font: Theme.textFont(root.phone ? 10 : 10.5, 600)
                        }
                    }
                    Text {
                        visible: card.count === 0
                        y: root.phone ? 6 : 4
                        textFormat: Text.PlainText
                        text: root.phone ? "空闲日 · 无安排" : "空闲日"
                        color: Theme.palette.muted
                        font: Theme.textFont(root.phone ? 10.5 : 10, 500)
                    }
                }
            }
        }
    }
}
