import QtQuick
import Ledra

// One day of a heat grid: the fill follows the day's heat level, a selected day has an
// accent border, today an accent tint, a make-up workday a small "班" badge.
Item {
    id: root

    property string cellKey
    property int day
    property int level
    property bool isToday: false
    property bool selected: false
    property bool holiday: false
    property bool makeup: false
    readonly property bool light: level === 3 || level === 4

    signal tapped()

    objectName: "cal-heat-" + cellKey
    height: 24

    Rectangle {
        objectName: "cal-heat-box-" + root.cellKey
        anchors.fill: parent
        radius: 6
        // The fullest days in the accent itself, as the legend's "满+" shows them. (A gradient
        // over a transparent colour drew nothing: a Rectangle whose colour is transparent and
        // whose border is unseen is not drawn at all, its gradient neither.)
        color: root.level === 1 ? Theme.withOpacity(Theme.palette.primary, 0.15)
             : root.level === 2 ? Theme.withOpacity(Theme.palette.primary, 0.30)
             : root.level === 3 ? Theme.withOpacity(Theme.palette.primary, 0.48)
             : root.level === 4 ? Theme.palette.primary
             : "transparent"
        border.width: 1.4
        border.color: root.selected ? Theme.withOpacity(Theme.palette.primary, 0.65) : "transparent"
        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.day
            color: root.light ? "white" : root.holiday ? Theme.palette.danger : Theme.palette.inkSecondary
            font: Theme.textFont(9.5, root.light ? 800 : 600)
        }
    }
    Rectangle {
        objectName: "cal-heat-today-tint"
        visible: root.isToday
        anchors.fill: parent
        radius: 6
        color: Theme.withOpacity(Theme.palette.primary, 0.10)
    }
    Rectangle {
        visible: root.makeup
        x: parent.width - width + 1
        y: -2
        width: 10
        height: 10
        radius: 2.5
        color: Theme.palette.seal
        Text {
            anchors.centerIn: parent
            text: "班"
            color: "white"
            font: Theme.textFont(6.5, 700)
        }
    }
    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
