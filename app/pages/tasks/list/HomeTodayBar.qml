import QtQuick
import Ledra

// The strip under the task list's top bar: today's date, how many tasks need attention
// today and how many of them are overdue, and at its end the two controls that the page
// hands in (`controls`). The bar has no action of its own.
GlassContainer {
    id: root

    property HomeTodayBarState state: HomeTodayBarState {}
    property alias controls: controlRow.data

    objectName: "home-today-bar"
    level: GlassLevel.G2
    radius: 16
    padding: 12
    implicitHeight: Math.max(dateColumn.implicitHeight, 40) + 24

    Item {
        anchors.fill: parent

        Rectangle {
            id: tile
            width: 36
            height: 36
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.withOpacity(Theme.palette.primary, 0.12)

            AppIcon {
                anchors.centerIn: parent
                name: "today"
                size: 20
                color: Theme.palette.primary
            }
        }

        Column {
            id: dateColumn
            anchors.left: tile.right
            anchors.leftMargin: 10
            anchors.right: controlRow.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "home-today-date"
                width: parent.width
                textFormat: Text.PlainText
                text: root.state.dateText
                color: Theme.palette.ink
                font: Theme.textFont(15, 700)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Row {
                objectName: "home-today-count"
                property string text: countText.text + (overdueLabel.visible ? overdueLabel.text + overdueCount.text : "")
                spacing: 0

                Text {
                    id: countText
                    textFormat: Text.PlainText
                    text: "今日待办 " + root.state.todayCount + " 件"
                    color: Theme.palette.inkSecondary
                    font: Theme.figureFont(12, 500)
                }
                Text {
                    id: overdueLabel
                    visible: root.state.overdueCount > 0
                    text: "· 超期"
                    leftPadding: 4
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12, 500)
                }
                Text {
                    id: overdueCount
                    objectName: "home-today-overdue"
                    visible: overdueLabel.visible
                    textFormat: Text.PlainText
                    text: String(root.state.overdueCount)
                    leftPadding: 2
                    color: Theme.palette.danger
                    font: Theme.figureFont(12, 800)
                }
            }
        }

        Row {
            id: controlRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
        }
    }
}
