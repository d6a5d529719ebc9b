import QtQuick
import Ledra

// One file of the basic or the indexed table: the star toggle, the type badge, the name (with
// "置顶" and the due chip), then the fixed columns. The selected row has a light accent
// background and an accent bar.
Rectangle {
    id: root

    required property real fileId
    required property string name
    required property string typeLabel
    required property color typeColor
    required property string category
    required property string sizeText
    required property string createdText
    required property string lastOpenText
    required property bool star
    required property bool red
    required property string dueText
    required property string dueStyle
    required property var tags
    required property string moreTags
    property bool indexed: false
    property real selectedId: -1
    property bool lastRow: false
    readonly property bool selected: fileId === selectedId

    signal tapped(real fileId)
    signal starTapped(real fileId)
    signal menuRequested(real fileId, real x, real y)

    objectName: "fm-file-row-" + fileId
    height: 40
    color: selected ? Theme.withOpacity(Theme.palette.primary, 0.09)
                    : (area.containsMouse ? Theme.palette.faintFill : Theme.palette.glass2Fill)

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Rectangle {
        visible: root.selected
        width: 3
        height: parent.height
        color: Theme.palette.primary
    }
    Rectangle {
        visible: !root.lastRow
        anchors.bottom: parent.bottom
        x: 12
        width: parent.width - 24
        height: 1
        color: Theme.palette.hairline
    }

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

    FmTableColumns {
        id: columns
        anchors.fill: parent
        indexed: root.indexed
        cells: root.indexed ? ["", "—", root.sizeText, root.createdText]
                            : [root.category, root.sizeText, root.createdText, root.lastOpenText]
    }

    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: columns.nameWidth
        spacing: 6

        AppIcon {
            objectName: "fm-file-star-" + root.fileId
            anchors.verticalCenter: parent.verticalCenter
            name: root.star ? "star" : "star_border"
            size: 16
            color: root.star ? "#F59E0B" : Theme.palette.inkTertiary
            TapArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: root.starTapped(root.fileId)
            }
        }
        FmTypeBadge {
            anchors.verticalCenter: parent.verticalCenter
            label: root.typeLabel
            fill: root.typeColor
            size: 22
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(24, Math.min(implicitWidth, parent.width - 16 - 22 - 18 - pin.width - chip.width - 12))
            textFormat: Text.PlainText
            text: root.name
            elide: Text.ElideMiddle
            color: root.red ? Theme.palette.danger : Theme.palette.ink
            font: Theme.textFont(13, root.selected ? 700 : 550)
        }
        Rectangle {
            id: pin
            visible: root.red
            width: root.red ? pinText.implicitWidth + 10 : 0
            height: 18
            radius: 9
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.withOpacity(Theme.palette.danger, 0.12)
            Text { id: pinText; anchors.centerIn: parent; text: "置顶"; color: Theme.palette.danger; font: Theme.textFont(10.5, 700) }
        }
        FmDueChip {
            id: chip
            anchors.verticalCenter: parent.verticalCenter
            text: root.dueText
            badgeStyle: root.dueStyle
        }
    }

    Row {
        visible: root.indexed && columns.widths[0] > 0
        x: parent.width - columns.fixedWidth
        anchors.verticalCenter: parent.verticalCenter
        width: 104
        spacing: 4
        clip: true
        Text {
            visible: root.tags.length === 0
            text: "—"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 500)
        }
        Repeater {
            model: root.tags
            delegate: Rectangle {
                required property string modelData
                width: Math.min(tagText.implicitWidth + 10, 46)
                height: 18
                radius: 9
                color: Theme.withOpacity(Theme.palette.primary, 0.12)
                Text {
                    id: tagText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 38)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: parent.modelData
                    color: Theme.palette.primary
                    font: Theme.textFont(10.5, 650)
                }
            }
        }
        Text {
            visible: root.moreTags.length > 0
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.moreTags
            color: Theme.palette.inkSecondary
            font: Theme.figureFont(11, 600)
        }
    }
}
