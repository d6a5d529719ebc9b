pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The timeline of the selected day: the header with the count and the quick-add button,
// the lunar banner, and one row per entry. A row opens its task, the duty roster or its
// record; a schedule or duty record row can be deleted after a confirmation.
GlassContainer {
    id: root

    required property CalendarBoardState board

    signal deleteAsked(real id)

    level: GlassLevel.G2
    radius: 15

    Item {
        id: header
        x: 14
        y: 12
        width: root.width - 28
        height: 28
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                text: "当日安排"
                color: Theme.palette.ink
                font: Theme.textFont(14.5, 800)
            }
            Text {
                objectName: "cal-day-header"
                anchors.baseline: parent.children[0].baseline
                textFormat: Text.PlainText
                text: root.board.dayHeader
                color: Theme.palette.muted
                font: Theme.textFont(11, 600)
            }
        }
        Rectangle {
            objectName: "calendar-quick-add"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            radius: 13
            color: Theme.withOpacity("#5856D6", 0.14)
            AppIcon {
                anchors.centerIn: parent
                name: "add"
                size: 17
                color: "#5856D6"
            }
            TapArea {
                anchors.fill: parent
                onClicked: root.board.quickAddSelected()
            }
        }
    }

    LunarBanner {
        id: banner
        anchors.top: header.bottom
        anchors.topMargin: 8
        x: 14
        width: root.width - 28
        board: root.board
    }

    ListView {
        id: list
        objectName: "cal-day-list"
        anchors.top: banner.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        x: 14
        width: root.width - 28
        clip: true
        reuseItems: true
        spacing: 5
        model: root.board.dayEntries
        delegate: Item {
            id: row
            required property string key
            required property real sourceId
            required property string title
            required property string subtitle
            required property string rangeText
            required property color color
            required property string typeLabel
            required property bool deletable
            required property int index

            objectName: "cal-day-row-" + key
            width: list.width
            height: Math.max(card.implicitHeight, 40)

            Rectangle {
                x: 8
                width: 1.5
                y: row.index === 0 ? row.height / 2 : -5
                height: row.index === list.count - 1 ? row.height / 2 - y : row.height + 5 - y
                color: Theme.palette.hairline
            }
            Rectangle {
                x: 5
                y: row.height / 2 - 4
                width: 8
                height: 8
                radius: 4
                color: row.color
                border.width: 1.5
                border.color: "white"
            }
            Rectangle {
                id: card
                x: 18
                width: row.width - 18
                height: row.height
                implicitHeight: textColumn.implicitHeight + 14
                radius: 12
                color: Theme.palette.glass1Fill
                clip: true
                Rectangle {
                    width: 3
                    height: parent.height
                    color: row.color
                }
                Column {
                    id: textColumn
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: card.width - 12 - chips.width - 10
                    spacing: 2
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        text: row.title
                        color: Theme.palette.ink
                        font: Theme.textFont(12.5, 700)
                    }
                    Text {
                        visible: row.subtitle !== ""
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        text: row.subtitle
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(10.5, 500)
                    }
                    Text {
                        visible: row.rangeText !== ""
                        textFormat: Text.PlainText
                        text: row.rangeText
                        color: Theme.palette.muted
                        font: Theme.textFont(9.5, 700)
                    }
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: root.board.openEntry(row.key)
                }
                Row {
                    id: chips
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: typeText.implicitWidth + 12
                        height: typeText.implicitHeight + 4
                        radius: height / 2
                        color: Theme.withOpacity(row.color, 0.12)
                        Text {
                            id: typeText
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: row.typeLabel
                            color: row.color
                            font: Theme.textFont(9.5, 700)
                        }
                    }
                    Rectangle {
                        objectName: "cal-day-delete-" + row.key
                        visible: row.deletable
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        radius: 10
                        color: Theme.palette.controlFill
                        AppIcon {
                            anchors.centerIn: parent
                            name: "close"
                            size: 12
                            color: Theme.palette.inkSecondary
                        }
                        TapArea {
                            anchors.fill: parent
                            onClicked: root.deleteAsked(row.sourceId)
                        }
                    }
                }
            }
        }

        Column {
            objectName: "cal-day-empty"
            visible: list.count === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 6
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "event_busy"
                size: 26
                color: Theme.palette.muted
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "当天没有安排"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12.5, 600)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "长按日期格或点「+」快录"
                color: Theme.palette.muted
                font: Theme.textFont(10.5, 500)
            }
        }
    }
}
