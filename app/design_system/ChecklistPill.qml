import QtQuick
import Ledra

// The checklist pill of a task card: "子任务 done/total" with a checklist icon, green with a
// check-circle once every item is done.
Rectangle {
    id: root

    property string text
    property bool allDone: false
    readonly property taskRowLook look: Theme.taskRow
    readonly property color tone: allDone ? look.checklistAllDone : look.checklistOpen

    implicitWidth: content.implicitWidth + 12
    implicitHeight: content.implicitHeight + 3
    radius: height / 2
    color: allDone ? look.checklistAllDoneFill : look.checklistOpenFill

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 3

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.allDone ? "check_circle" : "checklist"
            size: 9
            color: root.tone
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.text
            color: root.tone
            font: Theme.textFont(10, 800)
            lineHeightMode: Text.FixedHeight
            lineHeight: 10 * 1.1
        }
    }
}
