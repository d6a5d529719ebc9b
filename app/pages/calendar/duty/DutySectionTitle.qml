import QtQuick
import Ledra

// The head of a duty roster section: the title, a one-line subtitle and an optional trailing
// action (a plus icon and its text) named by actionKey.
Item {
    id: root

    property string title
    property string subtitle
    property string actionText
    property string actionKey

    signal action()

    implicitHeight: Math.max(heading.implicitHeight, actionPill.height)

    Column {
        id: heading
        anchors.left: parent.left
        anchors.right: actionPill.visible ? actionPill.left : parent.right
        anchors.rightMargin: 8
        spacing: 2
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.title
            elide: Text.ElideRight
            color: Theme.palette.ink
            font: Theme.textFont(14.5, 800)
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
    }

    Rectangle {
        id: actionPill
        objectName: root.actionKey
        visible: root.actionText.length > 0
        anchors.right: parent.right
        anchors.top: parent.top
        width: actionRow.implicitWidth + 18
        height: 28
        radius: 14
        color: Theme.withOpacity(Theme.palette.primary, Theme.palette.isDark ? 0.18 : 0.10)

        Row {
            id: actionRow
            anchors.centerIn: parent
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 15
                color: Theme.palette.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.actionText
                color: Theme.palette.primary
                font: Theme.textFont(12, 700)
            }
        }
        TapArea {
            anchors.fill: parent
            onClicked: root.action()
        }
    }
}
