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
    // What stays at the card's foot, always in view, while the body above it scrolls (a sheet's
    // buttons): the body may grow with what is typed into it without pushing them away.
    property alias footer: foot.data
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

    // Keeps the place being typed in (a field's caret) in view as the body grows under it.
    function revealActiveField() {
        const focus = root.Window.activeFocusItem;
        let inside = focus;
        while (inside && inside !== body)
            inside = inside.parent;
        if (!root.visible || !inside)
            return;
        const edit = focus as TextEdit;
        const input = focus as TextInput;
        const spot = edit ? edit.cursorRectangle : input ? input.cursorRectangle : Qt.rect(0, 0, focus.width, focus.height);
        const top = focus.mapToItem(body, spot.x, spot.y).y;
        if (top < scroller.contentY)
            scroller.contentY = top;
        else if (top + spot.height > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(top + spot.height - scroller.height, Math.max(0, scroller.contentHeight - scroller.height));
    }
    // Once the scroller has taken the body's new height.
    Timer {
        id: revealSoon
        interval: 0
        onTriggered: root.revealActiveField()
    }
    Connections {
        target: body
        function onImplicitHeightChanged() { revealSoon.restart(); }
    }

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
        height: Math.min(body.implicitHeight + foot.reserved + 2 * root.cardPadding,
                         root.height * root.maxHeightFraction)
        x: (root.width - width) / 2
        y: root.sheet ? root.height - height : (root.height - height) / 2

        MouseArea { anchors.fill: parent }

        Flickable {
            id: scroller
            objectName: "report-modal-body"
            x: root.cardPadding
            y: root.cardPadding
            width: parent.width - 2 * root.cardPadding
            height: parent.height - 2 * root.cardPadding - foot.reserved
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body
                width: parent.width
                spacing: 12
            }
        }

        Column {
            id: foot
            objectName: "report-modal-foot"
            // The foot's height with the gap above it; none without a foot.
            readonly property real reserved: implicitHeight > 0 ? implicitHeight + 12 : 0
            x: root.cardPadding
            y: parent.height - root.cardPadding - implicitHeight
            width: parent.width - 2 * root.cardPadding
            spacing: 12
        }
    }
}
