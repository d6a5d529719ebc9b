import QtQuick

// What the parts of a desktop task column entry that is not a task (a group's head, the done
// rows' fold label, the hint line) show; DesktopTaskEntry binds them to the entry when it
// makes them.
Item {
    property string title
    property string bucket: "later"
    property int itemCount
    property bool expanded: true
    property bool collapsible
    property string hint
    // Bound to the entry: from now on a change of `expanded` turns the fold arrow.
    property bool bound: false
}
