pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The due reminder card over the whole window: "到期提醒" with the number of tasks, their names,
// and "知道了", "稍后提醒" and "去处理". A tap outside does not close it. The controller lays it
// over the whole window, above the pages, sheets and dialogs.
Item {
    id: root
    objectName: "due-reminder-layer"

    property FgReminderController controller: null

    anchors.fill: parent

    Connections {
        target: root.controller
        function onBusyChanged() {
            if (!root.controller.busy)
                root.destroy();
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent }
    }

    GlassContainer {
        objectName: "due-reminder-card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 380)
        level: GlassLevel.G1
        // Over the pages' text: opaque wherever it draws no blur.
        solid: true
        radius: 15
        topSheen: true
        padding: 16

        Column {
            width: parent.width
            spacing: 12

            Item {
                width: parent.width
                height: 24
                AppIcon {
                    id: alarm
                    anchors.verticalCenter: parent.verticalCenter
                    name: "alarm"
                    size: 20
                    color: Theme.palette.warning
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: alarm.right
                    anchors.leftMargin: 8
                    text: "到期提醒"
                    color: Theme.palette.ink
                    font: Theme.textFont(15, 800)
                }
                Text {
                    objectName: "due-reminder-count"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    textFormat: Text.PlainText
                    text: root.controller ? root.controller.cardCountText : ""
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12.5, 600)
                }
            }

            ListView {
                id: names
                objectName: "due-reminder-list"
                width: parent.width
                height: Math.min(contentHeight, 200)
                clip: true
                interactive: contentHeight > height
                model: root.controller ? root.controller.cardNames : []
                delegate: Item {
                    id: line
                    required property string modelData
                    width: names.width
                    height: 26
                    Rectangle {
                        id: dot
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6; height: 6; radius: 3
                        color: Theme.palette.warning
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: dot.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        textFormat: Text.PlainText
                        text: line.modelData
                        color: Theme.palette.ink
                        font: Theme.textFont(13, 500)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 8
                Repeater {
                    model: [
                        { key: "due-reminder-ok", label: "知道了" },
                        { key: "due-reminder-snooze", label: "稍后提醒" }
                    ]
                    Rectangle {
                        id: pill
                        required property var modelData
                        objectName: pill.modelData.key
                        width: (parent.width - 16) / 4
                        height: 36
                        radius: 18
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.palette.hairline
                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: pill.modelData.label
                            color: Theme.palette.inkSecondary
                            font: Theme.textFont(13, 600)
                        }
                        TapArea {
                            anchors.fill: parent
                            onClicked: {
                                if (pill.modelData.key === "due-reminder-ok")
                                    root.controller.acknowledge();
                                else
                                    root.controller.snooze();
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "due-reminder-open"
                    width: (parent.width - 16) / 2
                    height: 36
                    radius: 18
                    color: Theme.palette.primary
                    Text {
                        anchors.centerIn: parent
                        text: "去处理"
                        color: "white"
                        font: Theme.textFont(13, 700)
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: root.controller.openDue()
                    }
                }
            }
        }
    }
}
