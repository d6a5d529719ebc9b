import QtQuick
import Ledra

// A modal layer of the weekly report screens: a scrim over the whole window and a card,
// centred as a dialog or held at the bottom as a sheet (a sheet is centred too in a window
// wider than its card). A tap on the scrim emits scrimTapped(); the owner decides.
Item {
    id: root

    property bool sheet: false
    property real maxWidth: 520
    property real maxHeightFraction: 0.9
    property real cardPadding: 18
    default property alias content: body.data
    readonly property real contentWidth: card.width - 2 * cardPadding

    signal scrimTapped()

    // A window layer while shown: it takes the focus and Escape closes it as a tap on the scrim does (the owner decides).
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)
    function requestClose() { root.scrimTapped(); }

    anchors.fill: parent
    z: 1000
    visible: false

    Rectangle {
        objectName: "report-modal-scrim"
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.45)
        MouseArea { anchors.fill: parent; onClicked: root.scrimTapped() }
    }

    // An opaque base under the glass, so that the page behind never shows through the card.
    Rectangle {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: card.radius
        color: Theme.palette.pageGradient.middle
    }

    GlassContainer {
        id: card
        objectName: "report-modal-card"
        level: GlassLevel.G3
        radius: root.sheet ? 24 : 20
        width: Math.min(root.maxWidth, root.width - (root.sheet ? 0 : 32))
        height: Math.min(body.implicitHeight + 2 * root.cardPadding, root.height * root.maxHeightFraction)
        x: (root.width - width) / 2
        y: root.sheet ? root.height - height : (root.height - height) / 2

        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.margins: root.cardPadding
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body
                width: parent.width
                spacing: 12
            }
        }
    }
}
