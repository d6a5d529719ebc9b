import QtQuick
import Ledra

// A tinted notice of the backup screens: an icon in the tone, the text, and an optional
// smaller detail under it.
Rectangle {
    id: root

    property string icon
    property color tone: Theme.palette.warning
    property string text
    property string detail

    implicitWidth: 320
    implicitHeight: column.height + 24
    radius: 14
    color: Theme.withOpacity(root.tone, 0.1)
    border.width: 1
    border.color: Theme.withOpacity(root.tone, 0.32)

    AppIcon {
        id: glyph
        x: 14
        y: 13
        name: root.icon
        size: 19
        color: root.tone
    }
    Column {
        id: column
        anchors.left: glyph.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 12
        spacing: 6
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.text
            color: root.tone
            font: Theme.textFont(13, 600)
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
        Text {
            visible: root.detail.length > 0
            width: parent.width
            textFormat: Text.PlainText
            text: root.detail
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 400)
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
    }
}
