import QtQuick
import Ledra

// One import strategy: a check mark when chosen (an empty circle otherwise), the title with an
// optional badge, and its description; the overwrite card is drawn in the danger colour.
Rectangle {
    id: root

    property string title
    property string description
    property string badge
    property bool danger: false
    property bool chosen: false
    readonly property color tone: root.danger ? Theme.palette.danger : Theme.palette.primary

    signal tapped()

    implicitWidth: 320
    implicitHeight: column.height + 24
    radius: 14
    color: root.chosen ? Theme.withOpacity(root.tone, 0.09) : Theme.palette.glass2Fill
    border.width: root.chosen ? 1.5 : 1
    border.color: root.chosen ? root.tone : Theme.palette.hairline

    AppIcon {
        id: mark
        x: 14
        y: 13
        name: root.chosen ? "check_circle" : "radio_button_unchecked"
        size: 20
        color: root.chosen ? root.tone : Theme.palette.inkTertiary
    }
    Column {
        id: column
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 12
        spacing: 4
        Row {
            spacing: 8
            Text {
                textFormat: Text.PlainText
                text: root.title
                color: root.danger ? Theme.palette.danger : Theme.palette.ink
                font: Theme.textFont(14.5, 800)
            }
            Rectangle {
                visible: root.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 12
                height: 18
                radius: 9
                color: Theme.withOpacity(Theme.palette.success, 0.16)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.badge
                    color: Theme.palette.success
                    font: Theme.textFont(10.5, 700)
                }
            }
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.description
            color: root.danger ? Theme.withOpacity(Theme.palette.danger, 0.85) : Theme.palette.inkSecondary
            font: Theme.textFont(12, 400)
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
