import QtQuick

// The body of a detail section card: while collapsed it keeps its content made but neither
// lays it out nor draws it, and takes no height. Folding and unfolding ease the height in
// from the top (150 ms folding, 250 ms unfolding); any other change of the content's height
// (another task shown, a row added or removed) takes effect at once, so that choosing a task
// draws its detail in one frame instead of growing every card over the next quarter second.
Item {
    id: root

    property bool collapsed: false
    default property alias content: holder.data

    // How much of the content's height shows: 1 unfolded, 0 folded, eased between.
    property real unfolded: root.collapsed ? 0 : 1

    objectName: "section-collapse-box"
    clip: true
    implicitHeight: root.unfolded * holder.childrenRect.height
    height: implicitHeight

    Behavior on unfolded {
        NumberAnimation {
            duration: root.collapsed ? 150 : 250
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.22, 0.9, 0.32, 1.0, 1, 1]
        }
    }

    Item {
        id: holder
        width: parent.width
        visible: !root.collapsed
    }
}
