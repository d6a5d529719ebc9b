pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The Monday dialog of the week's due tasks: "本周工作提醒", the count, the first five tasks
// with their dates, "…还有 N 件", and "知道了" or "看全部". A tap outside does not close it.
// The gate lays it over the whole window, above the pages and their sheets.
Item {
    id: root
    objectName: "weekly-reminder-layer"

    property WeeklyReminderGate gate: null

    function answer(viewAll: bool) {
        const gate = root.gate;
        root.destroy();
        gate.dialogClosed(viewAll);
    }

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent }
    }

    GlassContainer {
        id: card
        objectName: "weekly-reminder-dialog"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        level: GlassLevel.G3
        radius: 20
        padding: 18

        Column {
            width: parent.width
            spacing: 12

            Row {
                spacing: 10
                Rectangle {
                    width: 30; height: 30; radius: 9
                    color: Theme.withOpacity(Theme.palette.warning, 0.15)
                    AppIcon { anchors.centerIn: parent; name: "wb_sunny"; size: 18; color: Theme.palette.warning }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "本周工作提醒"
                    color: Theme.palette.ink
                    font: Theme.textFont(16, 800)
                }
            }
            Text {
                objectName: "weekly-reminder-lead"
                width: parent.width
                textFormat: Text.PlainText
                text: root.gate ? root.gate.lead : ""
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13, 500)
                wrapMode: Text.Wrap
            }
            Column {
                width: parent.width
                spacing: 6
                // At most five lines.
                Repeater {
                    model: root.gate ? root.gate.lines : []
                    Row {
                        id: line
                        required property var modelData
                        objectName: "weekly-reminder-line"
                        spacing: 10
                        Text {
                            width: 74
                            textFormat: Text.PlainText
                            text: line.modelData.date
                            color: Theme.palette.primary
                            font: Theme.textFont(12.5, 700)
                        }
                        Text {
                            width: card.width - 36 - 84
                            textFormat: Text.PlainText
                            text: line.modelData.name
                            color: Theme.palette.ink
                            font: Theme.textFont(13, 500)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                Text {
                    objectName: "weekly-reminder-more"
                    visible: !!root.gate && root.gate.moreText.length > 0
                    textFormat: Text.PlainText
                    text: root.gate ? root.gate.moreText : ""
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(12, 500)
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                Rectangle {
                    objectName: "weekly-reminder-ok"
                    width: okText.implicitWidth + 28; height: 34; radius: 17
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.palette.hairline
                    Text { id: okText; anchors.centerIn: parent; text: "知道了"; color: Theme.palette.inkSecondary; font: Theme.textFont(13, 600) }
                    TapArea { anchors.fill: parent; onClicked: root.answer(false) }
                }
                Rectangle {
                    objectName: "weekly-reminder-all"
                    width: allText.implicitWidth + 28; height: 34; radius: 17
                    color: Theme.palette.primary
                    Text { id: allText; anchors.centerIn: parent; text: "看全部"; color: "white"; font: Theme.textFont(13, 700) }
                    TapArea { anchors.fill: parent; onClicked: root.answer(true) }
                }
            }
        }
    }
}
