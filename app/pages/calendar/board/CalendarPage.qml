import QtQuick
import Ledra

// The calendar tab of the phone home shell: a compact top bar over the calendar board.
AppPageBackground {
    id: page

    property real bottomInset: 84

    objectName: "calendarPage"

    CompactTopBar {
        id: topBar
        x: 8
        width: page.width - 16
        title: "日历"
        subtitle: board.state.pageSubtitle
    }

    CalendarBoard {
        id: board
        anchors.top: topBar.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.bottomInset
        x: 12
        width: page.width - 24
    }
}
