import QtQuick
import Ledra

// The due badge of a file as a small pill: overdue in the danger colour, soon in the warning
// colour, done in the success colour, ignored in grey; nothing without a badge.
Rectangle {
    id: root

    property string text
    property string badgeStyle
    readonly property color tone: badgeStyle === "overdue" ? Theme.palette.danger
                                 : badgeStyle === "soon" ? Theme.palette.warning
                                 : badgeStyle === "done" ? Theme.palette.success
                                 : Theme.palette.inkSecondary

    objectName: "fm-due-chip-" + badgeStyle
    visible: badgeStyle.length > 0
    width: badgeStyle.length > 0 ? label.implicitWidth + 14 : 0
    height: 20
    radius: 10
    color: Theme.withOpacity(tone, 0.12)
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.text
        color: root.tone
        font: Theme.textFont(11, 700)
    }
}
