import QtQuick
import Ledra

// The bar above the task list while tasks are selected: the count, a hint and the batch
// buttons. It keeps no state: every button calls its action whatever the count, and the
// share button shows only when `canShare` holds.
GlassContainer {
    id: root

    property int count: 0
    property string hint: ""
    property bool canShare: false

    signal selectAll()
    signal exit()
    signal completeTapped()
    signal deleteTapped()
    signal shareTapped()

    objectName: "sel-bar"
    level: GlassLevel.G2
    radius: height / 2
    leftPadding: 12
    rightPadding: 6
    implicitHeight: 44

    component Pill: Rectangle {
        id: pill
        property string label
        property color tone
        signal tapped()
        width: pillText.implicitWidth + 20
        height: 28
        radius: 14
        color: Theme.withOpacity(tone, 0.10)
        border.width: 1
        border.color: Theme.withOpacity(tone, 0.35)
        Text {
            id: pillText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: pill.label
            color: pill.tone
            font: Theme.textFont(12, 700)
        }
        TapArea {
            anchors.fill: parent
            onClicked: pill.tapped()
        }
    }

    Item {
        anchors.fill: parent

        Row {
            id: countRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            AppIcon {
                name: "checklist"
                size: 18
                color: Theme.palette.primary
            }
            Text {
                objectName: "sel-bar-count"
                textFormat: Text.PlainText
                text: "已选 " + root.count + " 项"
                color: Theme.palette.ink
                font: Theme.textFont(13, 700)
            }
        }

        Text {
            anchors.left: countRow.right
            anchors.leftMargin: 8
            anchors.right: buttons.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.hint
            color: Theme.palette.muted
            font: Theme.textFont(11, 500)
            elide: Text.ElideRight
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Pill { objectName: "sel-bar-all"; label: "全选"; tone: Theme.palette.primary; onTapped: root.selectAll() }
            Pill { objectName: "sel-bar-done"; label: "办结"; tone: Theme.palette.success; onTapped: root.completeTapped() }
            Pill {
                objectName: "sel-bar-share"
                visible: root.canShare
                label: "分享"
                tone: Theme.palette.primary
                onTapped: root.shareTapped()
            }
            Pill { objectName: "sel-bar-delete"; label: "删除"; tone: Theme.palette.danger; onTapped: root.deleteTapped() }

            Item {
                objectName: "sel-bar-exit"
                width: 28
                height: 28
                AppIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 18
                    color: Theme.palette.inkSecondary
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: root.exit()
                }
            }
        }
    }
}
