import QtQuick
import Ledra

// One entry of the desktop task column: a timeline group's head, the to-do list's head of
// done rows, a task row, or the hint line under the list. A task row shows its status dot (timeline) or done circle
// (to-do), its title with badges, its meta line and its time; it is tinted while hovered,
// while it is the task in the detail pane, and while it is multi-selected. Taps and right
// clicks go to the owner through the signals; nothing here changes state.
Item {
    id: root

    // The list model's roles (DesktopTaskListModel), set by the list as it makes or reuses
    // the entry for a row.
    required property string kind
    required property taskLineRow row
    required property real taskId
    required property string bucket
    required property string title
    required property int itemCount
    required property bool expanded
    required property bool collapsible
    required property bool first
    required property bool lastInGroup
    required property bool todo
    required property bool selected
    required property bool current

    property bool selectMode: false
    property date now: new Date()
    property string footerHint

    readonly property bool isTask: kind === "task"
    readonly property bool done: row.statusDone
    // The row's fields that several parts read, each read once: every read of `row.x` makes
    // a value wrapper for the garbage collector, and a reused entry gets a new row each page.
    readonly property string idText: row.id
    readonly property string node: row.node
    readonly property string dueTone: row.dueTone
    readonly property taskRowLook look: Theme.taskRow

    // The row's press position in window coordinates.
    signal tapped()
    signal secondaryTapped(point position)
    signal doneToggled()
    signal foldToggled()

    objectName: isTask ? "desktop-row-" + idText
              : kind === "head" ? "desktop-head-" + bucket
              : kind === "doneHead" ? "desktop-done-head" : "desktop-list-footer"
    implicitHeight: isTask ? Math.max(todo ? 48 : 54, lines.implicitHeight + 16)
                  : kind === "footer" ? others.implicitHeight : (first ? 32 : 40)

    // The parts of a head, of the done rows' fold label or of the hint line, made only for
    // an entry of that kind: a task row, by far the most common entry, carries none of them.
    Loader {
        id: others
        active: !root.isTask
        anchors.fill: parent
        sourceComponent: root.kind === "head" ? groupHead : root.kind === "doneHead" ? foldHead : hintLine
        onLoaded: {
            const parts = others.item as DesktopEntryParts;
            parts.title = Qt.binding(() => root.title);
            parts.bucket = Qt.binding(() => root.bucket);
            parts.itemCount = Qt.binding(() => root.itemCount);
            parts.expanded = Qt.binding(() => root.expanded);
            parts.collapsible = Qt.binding(() => root.collapsible);
            parts.hint = Qt.binding(() => root.footerHint);
            parts.bound = true;
        }
    }

    Component {
        id: hintLine

        DesktopEntryParts {
            id: hintParts

            implicitHeight: hintText.implicitHeight

            Text {
                id: hintText
                objectName: "desktop-list-hint"
                width: parent.width
                topPadding: 16
                bottomPadding: 28
                textFormat: Text.PlainText
                text: hintParts.hint
                horizontalAlignment: Text.AlignHCenter
                color: Theme.taskRow.footer
                font: Theme.textFont(10.5, 400, 0.2)
            }
        }
    }

    Component {
        id: groupHead

        DesktopEntryParts {
            id: headParts

            readonly property timelineHeadLook look: Theme.timelineHeads[headParts.bucket]

            Row {
                id: headRow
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
                    color: headParts.look.dot
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: headParts.title
                    color: headParts.look.title
                    font: Theme.textFont(12, 700, 0.8)
                }
                Rectangle {
                    objectName: "desktop-head-count-" + headParts.bucket
                    anchors.verticalCenter: parent.verticalCenter
                    width: countText.implicitWidth + 14
                    height: 17
                    radius: 8.5
                    color: headParts.look.pillFill
                    border.width: 1
                    border.color: headParts.look.pillBorder
                    Text {
                        id: countText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: headParts.itemCount
                        color: headParts.look.pillText
                        font: Theme.textFont(10.5, 800)
                    }
                }
            }

            Rectangle {
                anchors.left: headRow.right
                anchors.leftMargin: 10
                anchors.right: headFold.visible ? headFold.left : parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: headRow.verticalCenter
                height: 1
                color: headParts.look.line
                opacity: 0.7
            }

            FoldLabel {
                id: headFold
                parts: headParts
                anchors.right: parent.right
                layoutDirection: Qt.RightToLeft
                color: headParts.look.toggle
                text: headParts.expanded ? "收起" : "展开"
                pixelSize: 11
            }
        }
    }

    Component {
        id: foldHead

        DesktopEntryParts {
            id: foldParts

            FoldLabel {
                parts: foldParts
                anchors.left: parent.left
                color: Theme.taskRow.footer
                text: foldParts.title
                pixelSize: 11.5
            }
        }
    }

    // The fold toggle of a collapsible head: the arrow, turned while folded, and its label.
    component FoldLabel: Row {
        id: fold

        property DesktopEntryParts parts
        property alias color: label.color
        property alias text: label.text
        property real pixelSize: 11

        visible: fold.parts.collapsible
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        spacing: 3

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 15
            color: label.color
            rotation: fold.parts.expanded ? 0 : -90
            Behavior on rotation {
                enabled: fold.parts.bound
                NumberAnimation { duration: Theme.shortMillis }
            }
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            font: Theme.textFont(fold.pixelSize, 700, 0.2)
        }
    }

    TapArea {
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
             : root.node === "overdue" ? Theme.palette.danger
             : root.node === "today" ? Theme.palette.primary
             : root.node === "done" ? root.look.nodeDone : Theme.palette.success
        border.width: root.todo && !root.done ? 1.5 : root.node === "today" || root.node === "overdue" ? 2 : 0
        border.color: root.todo ? root.look.tickBorder
                    : Theme.withOpacity(root.node === "overdue" ? Theme.palette.danger : Theme.palette.primary, 0.3)

        AppIcon {
            anchors.centerIn: parent
            visible: root.todo && root.done
            name: "check"
            size: 14
            color: "white"
        }

        TapArea {
            objectName: "desktop-tick-" + root.idText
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
        anchors.right: tick.active ? tick.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Item {
            width: parent.width
            height: titleText.implicitHeight

            TaskTitleText {
                id: titleText
                objectName: "desktop-title-" + root.idText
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
                    objectName: "desktop-due-" + root.idText
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.todo ? root.row.when : root.row.dueText
                    color: root.todo ? (root.done ? root.look.dueDone : root.look.duePlain)
                         : root.dueTone === "done" ? root.look.dueDone
                         : root.dueTone === "overdue" ? root.look.dueOverdue
                         : root.dueTone === "today" ? root.look.dueToday : root.look.duePlain
                    font: Theme.textFont(11, root.dueTone === "overdue" || root.dueTone === "today" ? 700 : 600)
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

    // The selection tick, made while the list is in select mode.
    Loader {
        id: tick
        active: root.isTask && root.selectMode
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: DesktopSelectTick {}
        onLoaded: (tick.item as DesktopSelectTick).selected = Qt.binding(() => root.selected)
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
