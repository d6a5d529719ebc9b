import QtQuick
import Ledra

// The status node of a task card on the timeline axis: a ringed glowing dot for today and
// for overdue tasks, a green glowing dot for open ones and a grey dot for done ones.
Item {
    id: root

    // "today", "done", "progress" or "overdue".
    property string kind: "progress"
    readonly property taskRowLook look: Theme.taskRow
    readonly property bool ringed: kind === "today" || kind === "overdue"

    implicitWidth: ringed ? 11 : 9
    implicitHeight: implicitWidth

    SoftShadow {
        anchors.fill: parent
        visible: root.kind !== "done"
        radius: width / 2
        shadow: root.kind === "today" ? root.look.nodeTodayGlow
              : root.kind === "overdue" ? root.look.nodeOverdueGlow : root.look.nodeProgressGlow
    }

    // The spread ring around a ringed node.
    Rectangle {
        anchors.centerIn: parent
        visible: root.ringed
        width: parent.width + 6
        height: width
        radius: width / 2
        color: root.kind === "today" ? root.look.nodeTodaySpread : root.look.nodeOverdueSpread
    }

    Rectangle {
        anchors.fill: parent
        visible: root.kind !== "progress"
        radius: width / 2
        color: root.kind === "today" ? root.look.nodeTodayFill
             : root.kind === "overdue" ? root.look.nodeOverdueFill : root.look.nodeDone
        border.width: root.ringed ? 2 : 0
        border.color: root.kind === "today" ? root.look.nodeTodayRing : root.look.nodeOverdueRing
    }

    GradientDisc {
        anchors.fill: parent
        visible: root.kind === "progress"
        from: root.look.nodeProgressStart
        to: root.look.nodeProgressEnd
        begin: Qt.point(-0.5, -0.8)
        end: Qt.point(0.5, 0.8)
    }
}
