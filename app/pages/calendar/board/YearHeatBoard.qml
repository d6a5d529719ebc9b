pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The year at a glance: the heat legend, twelve month cards with one heat cell a day, and
// the year's totals. A tap on a month's header picks the month, a tap on a day the day.
// The board fills the height it is given: the legend stays at the top and the totals at the
// bottom, always whole, and the cards scroll between them when they do not fit.
Item {
    id: root

    required property CalendarBoardState board
    property int columns: 4
    readonly property bool compact: columns < 3
    readonly property real gap: compact ? 10 : 12
    readonly property real cardWidth: (width - (columns - 1) * gap) / columns

    HeatLegend {
        id: legend
        width: parent.width
        textSize: root.compact ? 9 : 10.5
    }

    Flickable {
        id: cards
        objectName: "cal-year-cards"
        anchors.top: legend.bottom
        anchors.topMargin: root.gap
        anchors.bottom: foot.top
        anchors.bottomMargin: root.gap
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: cardFlow.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Flow {
            id: cardFlow
            width: parent.width
            spacing: root.gap
            Repeater {
                model: root.board.yearMonths
                GlassContainer {
                    id: card
                    required property int month
                    required property string caption
                    required property int total
                    required property bool busy
                    required property bool current
                    required property var dayCells

                    level: GlassLevel.G2
                    radius: 15
                    width: root.cardWidth
                    height: cardColumn.implicitHeight + 16

                    Column {
                        id: cardColumn
                        x: 8
                        y: 8
                        width: card.width - 16
                        spacing: 4

                        Item {
                            objectName: "cal-year-month-" + card.month
                            width: parent.width
                            height: 22
                            Text {
                                id: monthName
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: card.month + " 月"
                                color: Theme.palette.ink
                                font: Theme.textFont(root.compact ? 13 : 15, 800)
                            }
                            Text {
                                anchors.left: monthName.right
                                anchors.leftMargin: 5
                                anchors.right: totalPill.left
                                anchors.rightMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                                text: card.caption
                                color: Theme.palette.muted
                                font: Theme.textFont(root.compact ? 8.5 : 9.5, 500)
                            }
                            Rectangle {
                                id: totalPill
                                readonly property color tone: card.busy ? Theme.palette.seal : Theme.palette.primary
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: totalText.implicitWidth + 10
                                height: totalText.implicitHeight + 2
                                radius: height / 2
                                color: Theme.withOpacity(tone, 0.10)
                                Text {
                                    id: totalText
                                    anchors.centerIn: parent
                                    textFormat: Text.PlainText
                                    text: card.total + " 项"
                                    color: totalPill.tone
                                    font: Theme.textFont(9, 800)
                                }
                            }
                            TapArea {
                                anchors.fill: parent
                                onClicked: root.board.pickMonth(card.month)
                            }
                        }

                        Row {
                            width: parent.width
                            Repeater {
                                model: ["一", "二", "三", "四", "五", "六", "日"]
                                Text {
                                    required property string modelData
                                    required property int index
                                    width: cardColumn.width / 7
                                    horizontalAlignment: Text.AlignHCenter
                                    textFormat: Text.PlainText
                                    text: modelData
                                    color: index >= 5 ? Theme.palette.danger : Theme.palette.muted
                                    font: Theme.textFont(root.compact ? 7.5 : 9, 600)
                                }
                            }
                        }

                        Grid {
                            columns: 7
                            columnSpacing: 0
                            rowSpacing: 2
                            Repeater {
                                model: card.dayCells
                                Item {
                                    id: slot
                                    required property var modelData
                                    width: cardColumn.width / 7
                                    height: 24
                                    HeatCell {
                                        visible: !slot.modelData.blank
                                        x: 1.5
                                        width: parent.width - 3
                                        cellKey: slot.modelData.cellKey ?? ""
                                        day: slot.modelData.day ?? 0
                                        level: slot.modelData.level ?? 0
                                        isToday: slot.modelData.isToday ?? false
                                        selected: slot.modelData.selected ?? false
                                        holiday: slot.modelData.holiday ?? false
                                        makeup: slot.modelData.makeup ?? false
                                        onTapped: root.board.pickDay(slot.modelData.dateKey)
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        visible: card.current
                        anchors.fill: parent
                        radius: 15
                        color: "transparent"
                        border.width: 1.4
                        border.color: Theme.withOpacity(Theme.palette.primary, 0.5)
                    }
                }
            }
        }
    }

    Text {
        id: foot
        objectName: "cal-year-foot"
        anchors.bottom: parent.bottom
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: root.board.yearFoot
        color: Theme.palette.muted
        font: Theme.textFont(root.compact ? 9.5 : 10.5, 500)
    }
}
