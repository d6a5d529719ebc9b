import QtQuick

// The body of a detail section card: while collapsed it keeps its content made but neither
// lays it out nor draws it, and takes no height; the height change eases in from the top
// (150 ms folding, 250 ms unfolding).
Item {
    id: root

    property bool collapsed: false
    default property alias content: holder.data

    objectName: "section-collapse-box"
    clip: true
    implicitHeight: root.collapsed ? 0 : holder.childrenRect.height
    height: implicitHeight

    Behavior on implicitHeight {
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
