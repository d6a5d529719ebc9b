import QtQuick
import Ledra

// One thumbnail card (168 wide): the type badge, the name on two lines, the type and size, the
// red-flag pill and the due chip; the star toggle at the top right corner.
Item {
    id: root

    required property real fileId
    required property string name
    required property string typeLabel
    required property color typeColor
    required property string category
    required property string sizeText
    required property bool star
    required property bool red
    required property string dueText
    required property string dueStyle
    property real selectedId: -1
    readonly property bool selected: fileId === selectedId

    signal tapped(real fileId)
    signal starTapped(real fileId)
    signal menuRequested(real fileId, real x, real y)

    objectName: "fm-thumb-card-" + fileId
    width: 178
    height: 178

    GridView.onPooled: visible = false
    GridView.onReused: visible = true

    Rectangle {
        id: card
        x: 0
        y: 8
        width: 168
        height: 160
        radius: 14
        color: area.containsMouse ? Theme.palette.glass3Fill : Theme.palette.glass2Fill
        border.width: 1
        border.color: root.selected ? Theme.palette.primary : Theme.palette.glass2Border

        TapArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse && mouse.button === Qt.RightButton) {
                    const p = area.mapToItem(null, mouse.x, mouse.y);
                    root.menuRequested(root.fileId, p.x, p.y);
                } else {
                    root.tapped(root.fileId);
                }
            }
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 6
            FmTypeBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                label: root.typeLabel
                fill: root.typeColor
                size: 42
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.name
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                color: root.red ? Theme.palette.danger : Theme.palette.ink
                font: Theme.textFont(12.5, 650)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.category + " · " + root.sizeText
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11, 500)
            }
            Row {
                visible: root.red || root.dueStyle.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Rectangle {
                    visible: root.red
                    width: root.red ? redText.implicitWidth + 10 : 0
                    height: 20
                    radius: 10
                    color: Theme.withOpacity(Theme.palette.danger, 0.12)
                    Text { id: redText; anchors.centerIn: parent; text: "标红置顶"; color: Theme.palette.danger; font: Theme.textFont(10.5, 700) }
                }
                FmDueChip {
                    text: root.dueText
                    badgeStyle: root.dueStyle
                }
            }
        }
    }

    Rectangle {
        objectName: "fm-file-star-" + root.fileId
        x: card.width - 18
        y: 0
        width: 24
        height: 24
        radius: 12
        color: Theme.palette.glass3Fill
        border.width: 1
        border.color: Theme.palette.hairline
        AppIcon {
            anchors.centerIn: parent
            name: root.star ? "star" : "star_border"
            size: 15
            color: root.star ? "#F59E0B" : Theme.palette.inkTertiary
        }
        TapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.starTapped(root.fileId)
        }
    }
}
