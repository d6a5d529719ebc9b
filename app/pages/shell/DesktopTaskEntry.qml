import QtQuick
import Ledra

// One entry of the desktop task column: a timeline group's head, the to-do list's head of
// done rows, a task row, or the hint line under the list. A task row shows its status dot (timeline) or done circle
// (to-do), its title with badges, its meta line and its time; it is tinted while hovered,
// while it is the task in the detail pane, and while it is multi-selected. Taps and right
// clicks go to the owner through the signals; nothing here changes state.
Item {
    id: root

    property string kind: "task"
    property taskLineRow row
    property string bucket: "later"
    property string title
    property int itemCount: 0
    property bool expanded: true
    property bool collapsible: false
    property bool first: false
    property bool lastInGroup: false
    property bool todo: false
    property bool selected: false
    property bool current: false
    property bool selectMode: false
    property date now: new Date()
    property string footerHint

    readonly property bool isTask: kind === "task"
    readonly property bool done: row.statusDone
    readonly property taskRowLook look: Theme.taskRow
    readonly property timelineHeadLook head: Theme.timelineHeads[bucket]

    // The row's press position in window coordinates.
    signal tapped()
    signal secondaryTapped(point position)
    signal doneToggled()
    signal foldToggled()

    objectName: isTask ? "desktop-row-" + row.id
              : kind === "head" ? "desktop-head-" + bucket
              : kind === "doneHead" ? "desktop-done-head" : "desktop-list-footer"
    implicitHeight: isTask ? Math.max(todo ? 48 : 54, lines.implicitHeight + 16)
                  : kind === "footer" ? footer.implicitHeight : (first ? 32 : 40)

    Text {
        id: footer
        visible: root.kind === "footer"
        width: parent.width
        topPadding: 16
        bottomPadding: 28
        textFormat: Text.PlainText
        text: root.footerHint
        horizontalAlignment: Text.AlignHCenter
        color: root.look.footer
        font: Theme.textFont(10.5, 400, 0.2)
    }

    // ---- Heads ----

    Row {
        id: headRow
        visible: root.kind === "head"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 2
            color: root.head.dot
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.title
            color: root.head.title
            font: Theme.textFont(12, 700, 0.8)
        }
        Rectangle {
            objectName: "desktop-head-count-" + root.bucket
            anchors.verticalCenter: parent.verticalCenter
            width: countText.implicitWidth + 14
            height: 17
            radius: 8.5
            color: root.head.pillFill
            border.width: 1
            border.color: root.head.pillBorder
            Text {
                id: countText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: root.itemCount
                color: root.head.pillText
                font: Theme.textFont(10.5, 800)
            }
        }
    }

    Rectangle {
        visible: root.kind === "head"
        anchors.left: headRow.right
        anchors.leftMargin: 10
        anchors.right: foldLabel.visible ? foldLabel.left : parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: headRow.verticalCenter
        height: 1
        color: root.head.line
        opacity: 0.7
    }

    Row {
        id: foldLabel
        visible: root.collapsible
        anchors.right: root.kind === "head" ? parent.right : undefined
        anchors.left: root.kind === "head" ? undefined : parent.left
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        spacing: 3
        layoutDirection: root.kind === "head" ? Qt.RightToLeft : Qt.LeftToRight

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 15
            color: root.kind === "head" ? root.head.toggle : root.look.footer
            rotation: root.expanded ? 0 : -90
            Behavior on rotation {
                NumberAnimation { duration: Theme.shortMillis }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.kind === "head" ? (root.expanded ? "收起" : "展开") : root.title
            color: root.kind === "head" ? root.head.toggle : root.look.footer
            font: Theme.textFont(root.kind === "head" ? 11 : 11.5, 700, 0.2)
        }
    }

    MouseArea {
        visible: root.collapsible
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.foldToggled()
    }

    // ---- Task row ----

    Rectangle {
        id: body
        visible: root.isTask
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        radius: 10
        color: root.selected ? Theme.withOpacity(Theme.palette.primary, Theme.dark ? 0.22 : 0.13)
             : root.current ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.09) : Qt.rgba(1, 1, 1, 0.88))
             : rowArea.containsMouse ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.55))
             : "transparent"
        border.width: root.selected || root.current ? 1 : 0
        border.color: root.selected ? Theme.withOpacity(Theme.palette.primary, 0.38)
                    : (Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0.06, 0.09, 0.16, 0.06))

        // The accent edge of the task in the detail pane.
        Rectangle {
            visible: root.current && !root.selected
            x: 0
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: parent.height - 18
            radius: 1.5
            color: Theme.palette.primary
        }
    }

    MouseArea {
        id: rowArea
        visible: root.isTask
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton)
                root.secondaryTapped(rowArea.mapToItem(null, mouse.x, mouse.y));
        }
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.tapped();
        }
    }

    // The status dot of the timeline, or the done circle of the to-do list.
    Rectangle {
        id: marker
        visible: root.isTask
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: root.todo ? 20 : 9
        height: width
        radius: width / 2
        color: root.todo ? (root.done ? Theme.palette.success : "transparent")
             : root.row.node === "overdue" ? Theme.palette.danger
             : root.row.node === "today" ? Theme.palette.primary
             : root.row.node === "done" ? root.look.nodeDone : Theme.palette.success
        border.width: root.todo && !root.done ? 1.5 : root.row.node === "today" || root.row.node === "overdue" ? 2 : 0
        border.color: root.todo ? root.look.tickBorder
                    : Theme.withOpacity(root.row.node === "overdue" ? Theme.palette.danger : Theme.palette.primary, 0.3)

        AppIcon {
            anchors.centerIn: parent
            visible: root.todo && root.done
            name: "check"
            size: 14
            color: "white"
        }

        MouseArea {
            objectName: "desktop-tick-" + root.row.id
            visible: root.todo
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.PointingHandCursor
            onClicked: root.doneToggled()
        }
    }

    Column {
        id: lines
        visible: root.isTask
        anchors.left: marker.right
        anchors.leftMargin: root.todo ? 12 : 14
        anchors.right: tick.visible ? tick.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Item {
            width: parent.width
            height: titleText.implicitHeight

            TaskTitleText {
                id: titleText
                objectName: "desktop-title-" + root.row.id
                width: Math.min(implicitWidth, parent.width - badges.width - 8)
                text: root.row.title
                done: root.done
            }
            Row {
                id: badges
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.row.hasAttachments
                    name: "attach_file"
                    size: 12
                    color: root.done ? root.look.doneAttachment : root.look.attachment
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.todo && root.row.openAndOverdue
                    textFormat: Text.PlainText
                    text: visible ? root.row.overdueLabel(root.now) : ""
                    color: root.look.dueOverdue
                    font: Theme.textFont(11, 700)
                }
                Text {
                    objectName: "desktop-due-" + root.row.id
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.todo ? root.row.when : root.row.dueText
                    color: root.todo ? (root.done ? root.look.dueDone : root.look.duePlain)
                         : root.row.dueTone === "done" ? root.look.dueDone
                         : root.row.dueTone === "overdue" ? root.look.dueOverdue
                         : root.row.dueTone === "today" ? root.look.dueToday : root.look.duePlain
                    font: Theme.textFont(11, root.row.dueTone === "overdue" || root.row.dueTone === "today" ? 700 : 600)
                }
            }
        }

        Item {
            visible: root.row.hasMeta || root.row.isDemo
            width: parent.width
            height: meta.implicitHeight

            TaskMetaLine {
                id: meta
                width: parent.width - (checklist.visible ? checklist.width + 8 : 0)
                row: root.row
                look: root.look
                partColours: !root.todo
                pixelSize: 11
                lineHeight: 0
            }
            Text {
                id: checklist
                anchors.right: parent.right
                visible: root.row.hasChecklist
                textFormat: Text.PlainText
                text: root.row.checklistSummary
                color: root.row.checklistAllDone ? root.look.checklistAllDone : root.look.checklistOpen
                font: Theme.textFont(10.5, 800)
            }
        }
    }

    // The selection tick, in select mode.
    Rectangle {
        id: tick
        visible: root.isTask && root.selectMode
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        radius: 9
        color: root.selected ? Theme.palette.primary : "transparent"
        border.width: root.selected ? 0 : 1.5
        border.color: root.look.tickBorder

        AppIcon {
            anchors.centerIn: parent
            visible: root.selected
            name: "check"
            size: 13
            color: "white"
        }
    }

    Rectangle {
        visible: root.isTask && !root.lastInGroup && !root.selected && !root.current
        anchors.bottom: parent.bottom
        x: lines.x
        width: parent.width - x - 12
        height: 1
        color: root.look.hairline
    }
}
