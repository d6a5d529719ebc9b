pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The month grid: a weekday header, the day cells (six weeks, or the selected day's week in
// the phone's week mode) with lunar text, holiday badge and a count pill, and the footer
// with the month's totals. A tap picks the day; a double tap or a long press starts a
// quick entry on it. Under the phone rules picking a day leaves the month for the day board,
// so a tap there waits out the double-tap interval before it picks.
GlassContainer {
    id: root

    required property CalendarBoardState board
    property bool compact: false
    readonly property real rowHeight: compact ? 56 : 66
    readonly property color accent: Theme.palette.primary
    readonly property color gold: "#C9A227"

    level: GlassLevel.G2
    radius: 15
    implicitHeight: column.implicitHeight + 20

    // The day a phone tap picks once no second tap has come.
    property string pendingPick
    Timer {
        id: pickLater
        interval: root.board.doubleTapMillis
        onTriggered: root.board.pickDay(root.pendingPick)
    }
    // A tap still waiting for its second one is dropped once another view takes the board.
    onVisibleChanged: {
        if (!visible)
            pickLater.stop();
    }
    function tapDay(key: string) {
        if (root.board.forceDesktop) {
            root.board.pickDay(key);
            return;
        }
        root.pendingPick = key;
        pickLater.restart();
    }
    function quickAddDay(key: string) {
        pickLater.stop();
        root.board.quickAdd(key);
    }

    Column {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 4

        Row {
            width: parent.width
            Repeater {
                model: ["一", "二", "三", "四", "五", "六", "日"]
                Text {
                    required property string modelData
                    required property int index
                    width: column.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: modelData
                    color: index >= 5 ? Theme.palette.danger : Theme.palette.muted
                    font: Theme.textFont(root.compact ? 10 : 11.5, 700)
                }
            }
        }

        Grid {
            id: grid
            width: parent.width
            columns: 7
            Repeater {
                model: root.board.monthCells
                Rectangle {
                    id: cell
                    required property string key
                    required property string dateKey
                    required property int dayNum
                    required property string lunar
                    required property bool inMonth
                    required property bool isToday
                    required property bool selected
                    required property bool rest
                    required property bool mine
                    required property bool lunarTerm
                    required property bool lunarFirst
                    required property string badge
                    required property bool makeup
                    required property int count
                    readonly property color faded: Theme.withOpacity(Theme.palette.muted, 0.45)

                    objectName: "cal-month-cell-" + key
                    width: grid.width / 7
                    height: root.rowHeight
                    radius: 11
                    color: selected ? Theme.withOpacity(root.accent, 0.10)
                         : isToday ? Theme.withOpacity(root.accent, 0.08) : "transparent"
                    border.width: selected ? 1.4 : 0
                    border.color: Theme.withOpacity(root.accent, 0.65)

                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: root.compact ? 4 : 6
                        width: parent.width - 4
                        spacing: root.compact ? 0 : 1
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: root.compact ? 21 : 22
                            height: width
                            radius: width / 2
                            color: cell.isToday ? root.accent : "transparent"
                            Text {
                                objectName: "cal-month-day-" + cell.key
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: cell.dayNum
                                color: !cell.inMonth ? cell.faded : cell.isToday ? "white" : cell.mine ? root.gold
                                     : cell.rest ? Theme.palette.danger : Theme.palette.ink
                                font: Theme.textFont(root.compact ? 12.5 : 14, cell.isToday || cell.selected ? 800 : 700)
                            }
                        }
                        Text {
                            objectName: "cal-month-lunar-" + cell.key
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                            text: cell.lunar
                            color: !cell.inMonth ? cell.faded : cell.lunarTerm ? Theme.palette.success
                                 : cell.lunarFirst ? Theme.palette.inkSecondary : Theme.palette.muted
                            font: Theme.textFont(root.compact ? 8 : 9.5, cell.lunarTerm ? 800 : cell.lunarFirst ? 700 : 500)
                        }
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: root.compact ? 3 : 5
                        width: Math.max(height + 4, pillText.implicitWidth + 10)
                        height: root.compact ? 12 : 14
                        radius: height / 2
                        opacity: cell.count === 0 ? 0.35 : 1
                        color: cell.count === 0 ? "transparent"
                             : Theme.withOpacity(root.accent, cell.count === 1 ? 0.14 : cell.count === 2 ? 0.30 : 0.55)
                        Text {
                            id: pillText
                            objectName: "cal-month-pill-" + cell.key
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: cell.count === 0 ? "·" : cell.count
                            color: cell.count === 0 ? Theme.palette.muted : cell.count >= 3 ? "white" : root.accent
                            font: Theme.textFont(root.compact ? 8 : 9.5, 800)
                        }
                    }
                    Rectangle {
                        objectName: "cal-makeup-badge"
                        visible: cell.makeup
                        x: parent.width / 2 + (root.compact ? 11 : 13)
                        y: root.compact ? 2 : 3
                        width: makeupText.implicitWidth + 4
                        height: makeupText.implicitHeight + 1
                        radius: 3
                        color: Theme.withOpacity(Theme.palette.danger, 0.12)
                        border.width: 1
                        border.color: Theme.withOpacity(Theme.palette.danger, 0.40)
                        Text {
                            id: makeupText
                            anchors.centerIn: parent
                            text: "班"
                            color: Theme.palette.danger
                            font: Theme.textFont(root.compact ? 7 : 8.5, 700)
                        }
                    }
                    Text {
                        objectName: "cal-holiday-name"
                        visible: !cell.makeup && cell.badge !== ""
                        x: parent.width / 2 + (root.compact ? 11 : 13)
                        y: root.compact ? 2 : 3
                        textFormat: Text.PlainText
                        text: cell.badge
                        color: Theme.palette.danger
                        font: Theme.textFont(root.compact ? 7 : 8.5, 700)
                    }
                    TapHandler {
                        onSingleTapped: root.tapDay(cell.dateKey)
                        onDoubleTapped: root.quickAddDay(cell.dateKey)
                        onLongPressed: root.quickAddDay(cell.dateKey)
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.palette.hairline
        }

        Item {
            width: parent.width
            height: Math.max(footText.implicitHeight, root.board.showWeekToggle ? 26 : 0) + 2
            Text {
                id: footText
                objectName: "cal-workday-summary"
                anchors.left: parent.left
                anchors.right: toggle.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: root.board.monthFoot
                color: Theme.palette.muted
                font: Theme.textFont(root.compact ? 9.5 : 10.5, 500)
            }
            Row {
                id: toggle
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                visible: root.board.showWeekToggle
                width: visible ? implicitWidth : 0
                Text {
                    visible: root.board.weekMode
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.board.weekToggleLabel
                    color: Theme.palette.muted
                    font: Theme.textFont(9.5, 600)
                }
                Rectangle {
                    objectName: "cal-expand"
                    width: 26
                    height: 26
                    radius: 13
                    color: Theme.palette.controlFill
                    AppIcon {
                        anchors.centerIn: parent
                        name: root.board.weekMode ? "keyboard_arrow_down" : "keyboard_arrow_up"
                        size: 18
                        color: Theme.palette.inkSecondary
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: root.board.toggleWeek()
                    }
                }
            }
        }
    }
}
