import QtQuick
import Ledra

// The place of one tab's page in the home shell. When its tab is entered the page fades in
// and slides up from 8/700 of its height over 200 ms; when the tab is left it runs the same
// movement in reverse, linearly, and is then taken away (`present` turns false), so the page
// is built anew on the next entry. The entering page lies above the leaving one.
Item {
    id: slide

    property bool shown: false
    // The page exists: shown, or still leaving.
    readonly property bool present: shown || leaving
    property bool leaving: false
    readonly property real offset: height * 0.011428571428571429

    visible: present
    z: shown ? 1 : 0

    function settle() {
        leaving = false;
        y = 0;
    }

    function enter() {
        leave.stop();
        leaving = false;
        arrive.restart();
    }

    onShownChanged: {
        if (shown) {
            enter();
        } else {
            arrive.stop();
            leaving = true;
            leave.restart();
        }
    }
    Component.onCompleted: if (shown) enter()

    ParallelAnimation {
        id: arrive
        NumberAnimation {
            target: slide
            property: "opacity"
            from: 0
            to: 1
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.motionCurve
        }
        NumberAnimation {
            target: slide
            property: "y"
            from: slide.offset
            to: 0
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.motionCurve
        }
    }

    SequentialAnimation {
        id: leave
        ParallelAnimation {
            NumberAnimation { target: slide; property: "opacity"; from: 1; to: 0; duration: 200 }
            NumberAnimation { target: slide; property: "y"; from: 0; to: slide.offset; duration: 200 }
        }
        ScriptAction { script: slide.settle() }
    }
}
