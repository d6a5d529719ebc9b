import QtQuick
import Ledra

// One subfolder card (228 wide): the glyph, the name, what it holds and the red-flag pill. A
// tap opens the folder; a right click opens the folder menu.
Rectangle {
    id: root

    required property string folderId
    required property string name
    required property string glyph
    required property string summary
    required property bool red

    signal tapped(string folderId)
    signal menuRequested(string folderId, real x, real y)

    objectName: "fm-subfolder-card-" + folderId
    width: 228
    height: 64
    radius: 14
    color: area.containsMouse ? Theme.palette.glass3Fill : Theme.palette.glass2Fill
    border.width: 1
    border.color: Theme.palette.glass2Border

    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse && mouse.button === Qt.RightButton) {
                const p = area.mapToItem(null, mouse.x, mouse.y);
                root.menuRequested(root.folderId, p.x, p.y);
            } else {
                root.tapped(root.folderId);
            }
        }
    }

    Text {
        id: glyphText
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.glyph
        font: Theme.textFont(22, 400)
    }
    Column {
        anchors.left: glyphText.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            Text {
                width: Math.min(implicitWidth, parent.width - (pill.visible ? pill.width + 6 : 0))
                textFormat: Text.PlainText
                text: root.name
                elide: Text.ElideRight
                color: root.red ? Theme.palette.danger : Theme.palette.ink
                font: Theme.textFont(13.5, 750)
            }
            Rectangle {
                id: pill
                visible: root.red
                width: pillText.implicitWidth + 10
                height: 18
                radius: 9
                color: Theme.withOpacity(Theme.palette.danger, 0.12)
                Text { id: pillText; anchors.centerIn: parent; text: "标红置顶"; color: Theme.palette.danger; font: Theme.textFont(10, 700) }
            }
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.summary
            elide: Text.ElideRight
            color: Theme.palette.inkSecondary
            font: Theme.textFont(11.5, 500)
        }
    }
}
