import QtQuick
import Ledra

// One release of the version history on a glass card: "v2.2.46（build 106）" (shrunk to fit,
// never wrapped), the pill "最新" on the newest, the date, then one accent dot and line per
// change, each wrapping as far as it needs.
GlassContainer {
    id: root

    property string headerLine
    property int buildNumber
    property string dateLine
    property var lines: []
    property bool isLatest: false

    level: GlassLevel.G2
    radius: 16
    padding: 14
    height: column.height + 28

    Column {
        id: column
        width: parent.width
        spacing: root.lines.length > 0 ? 10 : 0

        Item {
            width: parent.width
            height: 24

            Text {
                id: headerText
                objectName: "changelog_version_" + root.buildNumber
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - dateLabel.implicitWidth
                                - (latestPill.visible ? latestPill.width + 8 : 0) - 12)
                textFormat: Text.PlainText
                text: root.headerLine
                color: Theme.palette.ink
                font: Theme.textFont(15, 800)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                maximumLineCount: 1
            }
            Rectangle {
                id: latestPill
                objectName: "changelog_latest_pill"
                visible: root.isLatest
                anchors.left: headerText.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: latestText.implicitWidth + 14
                height: 19
                radius: 9.5
                color: Theme.palette.primary
                Text {
                    id: latestText
                    anchors.centerIn: parent
                    text: "最新"
                    color: "white"
                    font: Theme.textFont(10.5, 700)
                }
            }
            Text {
                id: dateLabel
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.dateLine
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
            }
        }

        Column {
            objectName: "changelog_items"
            width: parent.width
            spacing: 6
            visible: root.lines.length > 0

            Repeater {
                model: root.lines
                delegate: Item {
                    id: line
                    required property string modelData
                    width: parent ? parent.width : 0
                    height: itemText.implicitHeight
                    Rectangle {
                        y: 7
                        x: 2
                        width: 5
                        height: 5
                        radius: 2.5
                        color: Theme.palette.primary
                    }
                    Text {
                        id: itemText
                        x: 14
                        width: line.width - 14
                        textFormat: Text.PlainText
                        text: line.modelData
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13, 400)
                        wrapMode: Text.Wrap
                        lineHeight: 1.12
                    }
                }
            }
        }
    }
}
