import QtQuick

// Keeps an item in view in the views that scroll it up and down (each Flickable around it
// with more content than it shows, the nearest first), while `active`: when it becomes active, and as
// the item or that view's content changes height (an editor that opens below the fold, or
// grows line by line). It scrolls no more than needed, with a little room around the item.
Item {
    id: root

    property Item target: null
    property bool active: false
    property real margin: 8

    visible: false

    // The nearest Flickable around the target that scrolls vertically; null when none does.
    function scrollingView(): Flickable {
        return root.scrollingViewAbove(root.target);
    }
    function scrollingViewAbove(item: Item): Flickable {
        for (let up = item ? item.parent : null; up; up = up.parent) {
            const view = up as Flickable;
            if (view && view.contentWidth <= view.width + 0.5 && view.contentHeight > view.height + 0.5)
                return view;
        }
        return null;
    }

    // Scrolls each view around the target, the nearest first, just enough to show it: a card
    // that scrolls its own list may itself stand in a page that scrolls.
    function reveal() {
        if (!root.active || !root.target)
            return;
        for (let view = root.scrollingView(); view; view = root.scrollingViewAbove(view)) {
            const box = root.target.mapToItem(view.contentItem, 0, 0, root.target.width, root.target.height);
            const bottom = box.y + box.height + root.margin;
            if (bottom > view.contentY + view.height)
                view.contentY = Math.min(Math.max(0, view.contentHeight - view.height), bottom - view.height);
            else if (box.y - root.margin < view.contentY)
                view.contentY = Math.max(0, box.y - root.margin);
        }
    }

    // Once the layout has settled after a change: the item's place and the view's content
    // height are then both new.
    Timer {
        id: revealSoon
        interval: 0
        onTriggered: root.reveal()
    }
    onActiveChanged: if (active) revealSoon.restart()
    Connections {
        target: root.active ? root.target : null
        function onHeightChanged() { revealSoon.restart(); }
        function onYChanged() { revealSoon.restart(); }
    }
    Connections {
        target: root.active ? root.scrollingView() : null
        function onContentHeightChanged() { revealSoon.restart(); }
    }
}
