import QtQuick
import Ledra

// The Gregorian and lunar date of the selected day, its solar-term note and its holiday
// status, on a faint green-to-accent band.
Rectangle {
    id: root

    required property CalendarBoardState board
    property real textSize: 10.5

    objectName: "cal-lunar-banner"
    implicitHeight: flow.implicitHeight + 2 * (textSize - 2.5)
    radius: 12
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.success, 0.35)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.withOpacity(Theme.palette.success, 0.10) }
        GradientStop { position: 1; color: Theme.withOpacity(Theme.palette.primary, 0.08) }
    }

    Flow {
        id: flow
        x: root.textSize + 0.5
        y: root.textSize - 2.5
        width: root.width - 2 * x
        spacing: 4
        Text {
            objectName: "cal-banner-date"
            text: root.board.bannerSolar + "<b>" + root.board.bannerLunar + "</b>"
            textFormat: Text.StyledText
            color: Theme.palette.inkSecondary
            lineHeight: 1.7
            font: Theme.textFont(root.textSize, 500)
        }
        Text {
            objectName: "cal-banner-term"
            visible: root.board.bannerTerm !== ""
            textFormat: Text.PlainText
            text: "· " + root.board.bannerTerm
            color: root.board.bannerTermToday ? Theme.palette.success : Theme.palette.inkSecondary
            lineHeight: 1.7
            font: Theme.textFont(root.textSize, root.board.bannerTermToday ? 800 : 600)
        }
        Text {
            objectName: "cal-banner-holiday"
            visible: root.board.bannerHoliday !== ""
            textFormat: Text.PlainText
            text: "· " + root.board.bannerHoliday
            color: Theme.palette.seal
            lineHeight: 1.7
            font: Theme.textFont(root.textSize, 700)
        }
    }
}
