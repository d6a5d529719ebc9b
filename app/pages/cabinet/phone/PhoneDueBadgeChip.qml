import QtQuick
import Ledra

// A phone due badge: the text in the colour of its kind on that colour at 12 % with a border
// at 35 % (overdue red, soon orange, done green, ignored grey).
Rectangle {
    id: root

    property string text
    property string kind

    readonly property color tone: kind === "overdue" ? Theme.palette.danger
                                : kind === "soon" ? Theme.palette.warning
                                : kind === "done" ? Theme.palette.success
                                : Theme.palette.inkSecondary

    implicitWidth: label.implicitWidth + 12
    implicitHeight: 18
    radius: 9
    color: Theme.withOpacity(tone, 0.12)
    border.width: 1
    border.color: Theme.withOpacity(tone, 0.35)

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.text
        color: root.tone
        font: Theme.textFont(10, 700)
    }
}
