import QtQuick
import Ledra

// The guest's first-run hints over the home screen: one card at the top at a time; only the
// card takes touches, the screen below stays usable. Each step's card slides in afresh.
Item {
    id: root
    objectName: "guest-guide"

    GuestGuideState {
        id: guide
    }

    GuestGuideCard {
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
