import QtQuick
import Ledra

// The guest's first-run hints over the home screen: one card at the top at a time; only the
// card takes touches (all of them), the screen beside and below it stays usable. Each step's
// card slides in afresh.
Item {
    id: root
    objectName: "guest-guide"

    GuestGuideState {
        id: guide
    }

    // Under the card and as large, where the card is drawn (its slide included): what the
    // card's own controls leave, it takes, so that no tap, press or wheel on the card reaches
    // the screen below; a horizontal swipe over the card advances like the next button.
    MouseArea {
        id: cardArea
        objectName: "guest-guide-card-area"
        property real pressX: 0
        visible: card.visible
        x: card.x
        y: card.y + card.slideOffset
        width: card.width
        height: card.height
        preventStealing: true
        onPressed: mouse => cardArea.pressX = mouse.x
        onReleased: mouse => {
            if (Math.abs(mouse.x - cardArea.pressX) > 24)
                guide.next();
        }
        onWheel: wheel => wheel.accepted = true
    }

    GuestGuideCard {
        id: card
        visible: guide.step >= 0
        width: Math.min(root.width - 36, 420)
        x: (root.width - width) / 2
        y: 18
        step: guide.step
        icon: guide.icon
        text: guide.text
        nextLabel: guide.nextLabel
        onNextTapped: guide.next()
        onSkipTapped: guide.finish()
    }
}
