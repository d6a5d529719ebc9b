pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The month grid of the calendar card picker in its 262-high box. A month switch slides and
// fades the grids over `duration`: the new month's grid comes in from `slideDir` × 38 of its
// own width with the curve Cubic(0.2, 0.85, 0.3, 1.0), the old one leaves towards the other
// side easing in. Each grid is named after its month (0 to 11) and knows its year.
Item {
    id: root

    property CalendarPickerModel model: null
    property color accent
    property color accentDeep
    property color todayRing
    readonly property int duration: 300
    // The grids shown: the month coming in last, the one leaving (while it leaves) before it.
    property var entries: []
    property int lastMonth: -1
    property int lastYear: 0

    signal picked(int day)

    height: 262
    clip: true

    function showMonth(year: int, month: int, animate: bool) {
        const entering = { year: year, month: month, enter: animate, leave: false };
        root.entries = animate && root.lastMonth >= 0
            ? [{ year: root.lastYear, month: root.lastMonth, enter: false, leave: true }, entering]
            : [entering];
        root.lastMonth = month;
        root.lastYear = year;
        if (animate)
            settle.restart();
    }

    Connections {
        target: root.model
        function onChanged() {
            // Only a month switch slides; a picker that starts over shows its month at once.
            if (root.model.viewMonth !== root.lastMonth || root.model.viewYear !== root.lastYear)
                root.showMonth(root.model.viewYear, root.model.viewMonth,
                               root.lastMonth >= 0 && root.model.slideDir !== 0);
        }
    }
    Component.onCompleted: if (root.model) root.showMonth(root.model.viewYear, root.model.viewMonth, false)

    // Once the switch is over only the new month's grid stays.
    Timer {
        id: settle
        interval: root.duration
        onTriggered: root.entries = [{ year: root.lastYear, month: root.lastMonth, enter: false, leave: false }]
    }

    Repeater {
        model: root.entries

        PickerMonthGrid {
            id: grid
            required property var modelData
            readonly property int month: grid.modelData.month
            readonly property int year: grid.modelData.year
            readonly property bool entering: grid.modelData.enter
            readonly property bool leaving: grid.modelData.leave
            // 0 out of sight, 1 in place.
            property real value: grid.entering ? 0 : 1
            readonly property int direction: root.model ? root.model.slideDir : 0

            objectName: grid.leaving ? "" : "" + grid.month
            enabled: !grid.leaving
            width: root.width
            opacity: grid.value
            transform: Translate {
                x: (grid.leaving ? -grid.direction : grid.direction) * 38 * (1 - grid.value) * grid.width
            }
            // Read again when the picker starts over (a new `now`).
            cells: root.model && root.model.now ? root.model.cellsIn(grid.year, grid.month) : []
            selectedDay: root.model && root.model.selMonth === grid.month && root.model.selYear === grid.year
                ? root.model.selDay : 0
            todayDay: root.model && root.model.now ? root.model.todayDayIn(grid.year, grid.month) : 0
            // Read again when the range changes (every change of the model is one signal).
            firstDay: root.model && root.model.now && root.model.ranged ? root.model.firstDayIn(grid.year, grid.month) : 1
            lastDay: root.model && root.model.now && root.model.ranged ? root.model.lastDayIn(grid.year, grid.month) : 31
            accent: root.accent
            accentDeep: root.accentDeep
            todayRing: root.todayRing
            onPicked: day => root.picked(day)

            Component.onCompleted: {
                if (grid.entering)
                    enter.start();
                else if (grid.leaving)
                    leave.start();
            }

            NumberAnimation {
                id: enter
                target: grid
                property: "value"
                from: 0
                to: 1
                duration: root.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.2, 0.85, 0.3, 1.0, 1, 1]
            }
            // Ease-in backwards: the value falls slowly at first, then fast.
            NumberAnimation {
                id: leave
                target: grid
                property: "value"
                from: 1
                to: 0
                duration: root.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
    }
}
