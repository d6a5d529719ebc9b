import QtQuick
import Ledra

// The 今天 pill of the calendar's toolbar: a tap goes back to today, a long press asks for
// a date to jump to.
Rectangle {
    id: root

    signal tapped()
    signal longPressed()

    objectName: "cal-today"
    width: todayRow.implicitWidth + 18
    height: 30
    radius: height / 2
    color: Theme.withOpacity(Theme.palette.primary, 0.12)
    Row {
        id: todayRow
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar_today"
            size: 14
            color: Theme.palette.primary
        }
        Text {
            text: "今天"
            color: Theme.palette.primary
            font: Theme.textFont(12.5, 700)
        }
    }
    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
        onPressAndHold: root.longPressed()
    }
}
