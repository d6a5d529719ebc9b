import QtQuick
import QtQuick.Controls
import Ledra

// One member of the rotation list: the drag handle, the name with its "带班" and "我" chips
// (a tap on the name asks for a new one), the "我" link or its close mark, the leader switch
// under its label "仅带班" (its tooltip says what it does: the member then only records
// leading shifts and leaves the rotation) and the remove mark. Dragging the handle moves the row; dropping reports the place it
// landed on, counted as if the row had been taken out first.
Item {
    id: root

    required property int index
    required property string memberId
    required property string name
    required property bool leaderOnly
    required property bool isSelf
    required property string linkText
    // The number of rows, to bound a drag.
    property int rowCount: 1

    signal renameAsked(string memberId)
    signal removeAsked(string memberId)
    signal selfBound(string memberId)
    signal selfUnbound()
    signal leaderSwitched(string memberId, bool on)
    signal moved(int from, int to)

    readonly property color gold: "#C9A227"

    objectName: "duty-member-" + memberId
    width: ListView.view ? ListView.view.width : 320
    height: 52
    z: handleArea.drag.active ? 10 : 1

    Item {
        id: body
        width: parent.width
        height: parent.height

        Rectangle {
            anchors.fill: parent
            radius: 12
            visible: handleArea.drag.active
            color: Theme.palette.glass3Fill
            border.width: 1
            border.color: Theme.palette.hairline
        }

        AppIcon {
            id: handle
            objectName: "duty-drag-" + root.memberId
            x: 2
            anchors.verticalCenter: parent.verticalCenter
            name: "drag_indicator"
            size: 20
            color: Theme.palette.inkTertiary

            MouseArea {
                id: handleArea
                anchors.fill: parent
                anchors.margins: -8
                drag.target: body
                drag.axis: Drag.YAxis
                // The row follows the handle from the press on.
                drag.threshold: 0
                drag.minimumY: -root.index * root.height
                drag.maximumY: (root.rowCount - 1 - root.index) * root.height
                onReleased: {
                    const landed = Math.max(0, Math.min(root.rowCount - 1, root.index + Math.round(body.y / root.height)));
                    body.y = 0;
                    if (landed !== root.index)
                        root.moved(root.index, landed);
                }
            }
        }

        Row {
            id: nameArea
            anchors.left: handle.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                objectName: "duty-member-name-" + root.memberId
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - 292)
                textFormat: Text.PlainText
                text: root.name
                elide: Text.ElideRight
                color: root.leaderOnly ? Theme.palette.inkTertiary : Theme.palette.ink
                font: Theme.textFont(14, 700)
            }
            Rectangle {
                visible: root.leaderOnly
                anchors.verticalCenter: parent.verticalCenter
                width: leaderChip.implicitWidth + 10
                height: 18
                radius: 9
                color: Theme.palette.controlFill
                Text {
                    id: leaderChip
                    anchors.centerIn: parent
                    text: "带班"
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(10, 700)
                }
            }
            Rectangle {
                visible: root.isSelf
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 18
                radius: 9
                color: root.gold
                Text {
                    anchors.centerIn: parent
                    text: "我"
                    color: "white"
                    font: Theme.textFont(10, 800)
                }
            }
        }
        TapArea {
            anchors.fill: nameArea
            onClicked: root.renameAsked(root.memberId)
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: root.isSelf ? 22 : selfLink.implicitWidth
                height: 26
                AppIcon {
                    objectName: "duty-unset-self-" + root.memberId
                    visible: root.isSelf
                    anchors.centerIn: parent
                    name: "close"
                    size: 14
                    color: root.gold
                    TapArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        onClicked: root.selfUnbound()
                    }
                }
                Text {
                    id: selfLink
                    objectName: "duty-set-self-" + root.memberId
                    visible: !root.isSelf
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.linkText
                    color: Theme.palette.primary
                    font: Theme.textFont(12, 700)
                    TapArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        onClicked: root.selfBound(root.memberId)
                    }
                }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                Text {
                    objectName: "duty-leader-label-" + root.memberId
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: "仅带班"
                    color: root.leaderOnly ? Theme.palette.primary : Theme.palette.inkSecondary
                    font: Theme.textFont(11, 600)
                }
                Rectangle {
                    id: leaderSwitch
                    objectName: "duty-leader-switch-" + root.memberId
                    anchors.verticalCenter: parent.verticalCenter
                    width: 38
                    height: 22
                    radius: 11
                    color: root.leaderOnly ? Theme.palette.primary : Theme.withOpacity(Theme.palette.inkTertiary, 0.28)
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: "仅记录带班"
                    Accessible.checked: root.leaderOnly
                    Rectangle {
                        x: root.leaderOnly ? parent.width - width - 3 : 3
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        radius: 8
                        color: "white"
                        border.width: root.leaderOnly ? 0 : 0.5
                        border.color: Theme.withOpacity("black", 0.12)
                        Behavior on x { NumberAnimation { duration: 120 } }
                    }
                    TapArea {
                        id: leaderArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.leaderSwitched(root.memberId, !root.leaderOnly)
                        ToolTip.visible: leaderArea.containsMouse
                        ToolTip.text: "仅记录带班（领导：不参与排班轮转）"
                        ToolTip.delay: 500
                    }
                }
            }

            AppIcon {
                objectName: "duty-remove-member-" + root.memberId
                anchors.verticalCenter: parent.verticalCenter
                name: "close"
                size: 16
                color: Theme.palette.inkTertiary
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.removeAsked(root.memberId)
                }
            }
        }
    }
}
