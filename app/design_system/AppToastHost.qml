import QtQuick
import Ledra

// Draws the app-wide toasts above the whole window: stacked at the top right of a wide
// window (below the controls along its top edge that toasts leave free, AppToast.keepClearOf),
// above the bottom bar of a narrow one. The root scene holds one, on top of everything,
// filling the window.
Item {
    id: root

    // System insets; desktop windows have none.
    property real topInset: 0
    property real bottomInset: 0
    readonly property bool wide: AppToast.wide

    objectName: "appToastHost"

    onWidthChanged: AppToast.hostWidth = width
    Component.onCompleted: AppToast.hostWidth = width
    Component.onDestruction: AppToast.hostWidth = -1

    Column {
        id: stack
        objectName: "appToastStack"
        visible: AppToast.cards.count > 0
        width: root.wide ? Math.min(420, root.width - 14) : Math.max(0, root.width - 48)
        x: root.wide ? root.width - 14 - width : 24
        y: root.wide ? Math.max(root.topInset, AppToast.topClearance) + 12 : root.height - root.bottomInset - 88 - height
        spacing: root.wide ? 8 : 7

        move: Transition {
            NumberAnimation {
                properties: "y"
                duration: Theme.shortMillis
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.motionCurve
            }
        }

        Repeater {
            model: AppToast.cards

            AppToastCard {}
        }
    }
}
