pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The right-hand column of the desktop calendar: the selected day's detail, or an overview
// of one month with a row per day that has entries.
Item {
    id: root

    required property CalendarBoardState board
    readonly property bool monthFocus: board.drillFocus === 1

    Item {
        id: header
        x: 14
        y: 14
        width: root.width - 28
        height: 26
        Text {
            id: drillTitle
            objectName: "cal-drill-title"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.board.drillTitle
            color: Theme.palette.ink
            font: Theme.textFont(15, 800)
        }
        Text {
            objectName: "cal-drill-subtitle"
            anchors.left: drillTitle.right
            anchors.leftMargin: 8
            anchors.right: addButton.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: root.board.drillSubtitle
            color: Theme.palette.muted
            font: Theme.textFont(10.5, 600)
        }
        Rectangle {
            id: addButton
            objectName: "cal-drill-add"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 23
            height: 23
            radius: 9
            color: Theme.withOpacity("#5856D6", 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: "add"
                size: 15
                color: "#5856D6"
            }
            TapArea {
                anchors.fill: parent
                onClicked: root.board.quickAddSelected()
            }
        }
    }

    // The day detail.
    Column {
        id: dayTop
        visible: !root.monthFocus
        anchors.top: header.bottom
        anchors.topMargin: 10
        x: 14
        width: root.width - 28
        LunarBanner {
            width: parent.width
            board: root.board
            textSize: 11
        }
    }
    ListView {
        id: dayList
        objectName: "cal-drill-day-list"
        visible: !root.monthFocus
        anchors.top: dayTop.bottom
        anchors.topMargin: 10
        anchors.bottom: hint.top
        anchors.bottomMargin: 8
        x: 14
        width: root.width - 28
        clip: true
        reuseItems: true
        spacing: 8
        model: root.board.dayEntries
        delegate: Row {
            id: line
            required property string timeText
            required property string title
            required property string subtitle
            required property color color
            width: dayList.width
            spacing: 6
            Text {
                width: 33
                textFormat: Text.PlainText
                text: line.timeText
                color: Theme.palette.inkSecondary
                font: Theme.textFont(10, 700)
            }
            Rectangle {
                y: 3
                width: 3
                height: 12
                radius: 2
                color: line.color
            }
            Column {
                width: line.width - 33 - 3 - 12
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    text: line.title
                    color: Theme.palette.ink
                    font: Theme.textFont(11, 700)
                }
                Text {
                    visible: line.subtitle !== ""
                    width: parent.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    text: line.subtitle
                    color: Theme.palette.muted
                    font: Theme.textFont(9.5, 500)
                }
            }
        }
        Column {
            visible: dayList.count === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 5
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "event_busy"
                size: 22
                color: Theme.palette.muted
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "当天没有安排"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(11.5, 600)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "点「+」快录一条"
                color: Theme.palette.muted
                font: Theme.textFont(9.5, 500)
            }
        }
    }

    // The month overview.
    Column {
        id: monthTop
        visible: root.monthFocus
        anchors.top: header.bottom
        anchors.topMargin: 10
        x: 14
        width: root.width - 28
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            Repeater {
                model: [
                    { value: root.board.drillTotal, label: "本月事项" },
                    { value: root.board.drillWorkdays, label: "应上天数" },
                    { value: root.board.drillPassed, label: "已过天数" }
                ]
                Rectangle {
                    id: stat
                    required property var modelData
                    width: (monthTop.width - 16) / 3
                    height: 50
                    radius: 10
                    color: Theme.withOpacity(Theme.palette.glass1Fill, 0.7)
                    border.width: 1
                    border.color: Theme.withOpacity("white", Theme.palette.isDark ? 0.12 : 0.95)
                    Column {
                        anchors.centerIn: parent
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            textFormat: Text.PlainText
                            text: stat.modelData.value
                            color: Theme.palette.ink
                            font: Theme.textFont(17, 800)
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            textFormat: Text.PlainText
                            text: stat.modelData.label
                            color: Theme.palette.inkSecondary
                            font: Theme.textFont(9.5, 600)
                        }
                    }
                }
            }
        }
        Text {
            objectName: "cal-drill-month-sec"
            text: "按日钻取（点行 → 日详情）"
            color: Theme.palette.success
            font: Theme.textFont(10, 800, 1)
        }
    }
    ListView {
        id: monthList
        objectName: "cal-drill-month-list"
        visible: root.monthFocus
        anchors.top: monthTop.bottom
        anchors.topMargin: 8
        anchors.bottom: hint.top
        anchors.bottomMargin: 8
        x: 14
        width: root.width - 28
        clip: true
        reuseItems: true
        spacing: 8
        model: root.board.drillRows
        delegate: Rectangle {
            id: dayRow
            required property string key
            required property string dateKey
            required property string mdText
            required property string subtitle
            required property int count
            required property bool selected
            required property bool hot
            required property var lines
            required property string more
            readonly property color tone: hot ? Theme.palette.seal : Theme.palette.primary

            objectName: "cal-drill-day-" + key.substring(key.indexOf("-") + 1)
            width: monthList.width
            height: rowColumn.implicitHeight + 16
            radius: 12
            color: Theme.withOpacity(Theme.palette.glass1Fill, 0.72)
            border.width: 1
            border.color: selected ? Theme.withOpacity(Theme.palette.primary, 0.55)
                                   : Theme.withOpacity("white", Theme.palette.isDark ? 0.12 : 0.95)
            Column {
                id: rowColumn
                x: 10
                y: 8
                width: dayRow.width - 20
                spacing: 4
                Item {
                    width: parent.width
                    height: 18
                    Text {
                        id: md
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: dayRow.mdText
                        color: Theme.palette.ink
                        font: Theme.textFont(12.5, 800)
                    }
                    Text {
                        anchors.left: md.right
                        anchors.leftMargin: 6
                        anchors.right: capsule.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        text: dayRow.subtitle
                        color: Theme.palette.muted
                        font: Theme.textFont(9.5, 500)
                    }
                    Rectangle {
                        id: capsule
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: capsuleText.implicitWidth + 10
                        height: capsuleText.implicitHeight + 2
                        radius: height / 2
                        color: Theme.withOpacity(dayRow.tone, 0.10)
                        Text {
                            id: capsuleText
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: dayRow.count + " 项"
                            color: dayRow.tone
                            font: Theme.textFont(9, 800)
                        }
                    }
                }
                Repeater {
                    model: dayRow.lines
                    Row {
                        id: preview
                        required property var modelData
                        spacing: 5
                        width: rowColumn.width
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 3
                            height: 11
                            radius: 1.5
                            color: preview.modelData.color
                        }
                        Text {
                            width: preview.width - 8
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                            text: preview.modelData.text
                            color: Theme.palette.ink
                            font: Theme.textFont(10, 600)
                        }
                    }
                }
                Text {
                    visible: dayRow.more !== ""
                    textFormat: Text.PlainText
                    text: dayRow.more
                    color: Theme.palette.muted
                    font: Theme.textFont(10, 700)
                }
            }
            TapArea {
                anchors.fill: parent
                onClicked: root.board.pickDay(dayRow.dateKey)
            }
        }
        Text {
            visible: monthList.count === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            text: "本月暂无安排"
            color: Theme.palette.muted
            font: Theme.textFont(11.5, 500)
        }
    }

    Column {
        id: hint
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        x: 14
        width: root.width - 28
        spacing: 6
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.palette.hairline
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.6
            textFormat: Text.PlainText
            text: root.monthFocus ? "左区点任意月份名/日期格 · 本栏联动\n面包屑可回年视图 / 进月视图"
                                  : "点左区其他日期/月名切换本栏\n切换器可换主视图（日/周/月/年）"
            color: Theme.palette.muted
            font: Theme.textFont(9.5, 500)
        }
    }
}
