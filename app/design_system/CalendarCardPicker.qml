pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The one date and time picker: a centred card from 420 wide, a bottom sheet below. Set
// model.now to the screen's "now" and call show(initial, initialTimed, mode): it opens on the
// initial day in its own year and its month arrows go on across the year's end. Or call
// showDateIn(initial, first, last, heading) for a day between first and last under a heading.
// The title names the year of a day outside now's year (always with a range). "确定" emits
// picked(dateTime, timed) in the year shown, "取消" or a tap outside emits cancelled().
Item {
    id: root

    objectName: "calendar-card-picker"
    // 0 full, 1 date only, 2 time only.
    property alias model: pickerModel
    readonly property bool wide: width >= 420
    readonly property bool dark: Theme.palette.isDark
    readonly property color accent: dark ? "#FFE05A4C" : "#FFB23328"
    readonly property color accentDeep: dark ? "#FFB23328" : "#FF8C211B"
    readonly property color cancelFill: dark ? Theme.palette.glass2Fill : "#FFF6F1F0"
    readonly property color cancelInk: dark ? Theme.palette.inkSecondary : "#FF6B6472"
    readonly property color navFill: dark ? Theme.palette.glass2Fill : "#FFF6EDEC"
    readonly property color todayRing: dark ? Theme.withOpacity("#FFE05A4C", 0.55) : Theme.withOpacity("#FFB23328", 0.38)
    readonly property color pillFill: dark ? Theme.palette.glass2Fill : "#FFF6EDEC"
    readonly property color pillBorder: dark ? Theme.withOpacity("#FFE05A4C", 0.40) : Theme.withOpacity("#FFB23328", 0.35)
    readonly property color wheelFill: dark ? Theme.palette.glass2Fill : "#FFF7F3F4"

    // The line that says what is being picked (shown when not empty).
    property string heading

    signal picked(date dateTime, bool timed)
    signal cancelled()

    function show(initial, initialTimed, mode) {
        pickerModel.clearRange();
        root.heading = "";
        root.open(initial, initialTimed, mode);
    }
    // A date only, from `first` to `last` (any years); the picker opens on `initial` brought
    // into that range and gives no day outside it.
    function showDateIn(initial, first, last, heading) {
        pickerModel.setRange(first, last);
        root.heading = heading === undefined ? "" : heading;
        root.open(initial, false, 1);
    }
    function open(initial, initialTimed, mode) {
        pickerModel.mode = mode === undefined ? 0 : mode;
        pickerModel.initial = initial === undefined ? new Date(NaN) : initial;
        pickerModel.initialTimed = initialTimed === true;
        pickerModel.start();
        zoneOpen.stop();
        zoneClose.stop();
        root.zone = pickerModel.mode === 2 || pickerModel.timed ? 1 : 0;
        visible = true;
    }
    // Opens or closes the time rows after the toggle.
    function toggleTimed() {
        pickerModel.toggleTimed();
        zoneOpen.stop();
        zoneClose.stop();
        if (pickerModel.timed)
            zoneOpen.start();
        else
            zoneClose.start();
    }
    // The part of the time rows' opening (0 to 1) that belongs to a row whose entry runs
    // from `begin` to `end` of it, eased out (cubic).
    function rowShare(begin: real, end: real): real {
        const t = Math.min(1, Math.max(0, (root.zone - begin) / (end - begin)));
        return 1 - Math.pow(1 - t, 3);
    }
    function confirm() {
        visible = false;
        picked(pickerModel.result(), pickerModel.timed);
    }
    function cancel() {

        visible = false;
        cancelled();
    }
    function requestClose() { root.cancel(); }

    // A window layer while shown: it takes the focus and Escape closes it as "取消" does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)

    // How far the time rows are open, through the curve Cubic(0.3, 0.9, 0.3, 1.0): 0 closed,
    // 1 open. Runs over 380 ms either way.
    property real zone: 0
    readonly property int zoneMillis: 380

    anchors.fill: parent
    visible: false
    z: 1100

    NumberAnimation {
        id: zoneOpen
        objectName: "ccp-zone-open"
        target: root
        property: "zone"
        to: 1
        duration: root.zoneMillis
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.3, 0.9, 0.3, 1.0, 1, 1]
    }
    // The same curve traced backwards.
    NumberAnimation {
        id: zoneClose
        objectName: "ccp-zone-close"
        target: root
        property: "zone"
        to: 0
        duration: root.zoneMillis
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.7, 0.0, 0.7, 0.1, 1, 1]
    }

    CalendarPickerModel { id: pickerModel }

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.54)
        MouseArea { anchors.fill: parent; onClicked: root.cancel() }
    }

    SoftShadow {
        objectName: "ccp-panel-shadow"
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height
        radius: 28
        shadow: Theme.boxShadow(root.dark ? Theme.withOpacity("black", 0.5) : "#471E1838", 0, -14, 50)
    }

    Rectangle {
        id: panel
        objectName: "ccp-panel"
        width: root.wide ? Math.min(420, root.width - 48) : root.width
        height: Math.min(content.implicitHeight + 36, root.height - 24)
        x: (root.width - width) / 2
        y: root.wide ? (root.height - height) / 2 : root.height - height
        radius: 28
        // Opaque in both themes: the dark glass fill alone lets the page's text show through.
        color: root.dark ? Theme.withOpacity(Theme.palette.glass3Fill, 1) : "white"
        border.width: root.dark ? 1 : 0
        border.color: Theme.palette.glass3Border

        Rectangle {
            visible: !root.wide
            anchors.bottom: parent.bottom
            width: parent.width; height: 28
            color: parent.color
        }
        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.margins: 18
            contentHeight: content.implicitHeight
            clip: true

            Column {
                id: content
                width: parent.width
                spacing: 12

                Item {
                    width: parent.width
                    height: 40
                    PressButton {
                        objectName: "ccp-cancel"
                        width: 64; height: 38
                        onTapped: root.cancel()
                        Rectangle {
                            width: 64; height: 38; radius: 12
                            color: root.cancelFill
                            Text { anchors.centerIn: parent; text: "取消"; color: root.cancelInk; font: Theme.textFont(15, 500) }
                        }
                    }
                    // Each new title cross-fades in over 200 ms.
                    SwitchText {
                        objectName: "ccp-title-switch"
                        anchors.centerIn: parent
                        textName: "ccp-title"
                        text: pickerModel.title
                        color: Theme.palette.ink
                        font: Theme.figureFont(16, 700)
                        duration: 200
                    }
                    PressButton {
                        objectName: "ccp-ok"
                        anchors.right: parent.right
                        width: 78; height: 38
                        onTapped: root.confirm()
                        SoftShadow {
                            width: 78; height: 38; radius: 12
                            shadow: Theme.boxShadow(Theme.withOpacity(root.accentDeep, 0.35), 0, 8, 18)
                        }
                        GradientBox {
                            objectName: "ccp-ok-fill"
                            width: 78; height: 38; radius: 12
                            from: root.accent
                            to: root.accentDeep
                        }
                        Text { width: 78; height: 38; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: "确定"; color: "white"; font: Theme.textFont(15, 700) }
                    }
                }

                Text {
                    objectName: "ccp-heading"
                    visible: root.heading.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.heading
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(13, 600)
                    elide: Text.ElideRight
                }

                Item {
                    visible: pickerModel.mode !== 2
                    width: parent.width
                    height: 36
                    // With a range: a year back and on, outside the month arrows.
                    PressButton {
                        objectName: "ccp-prev-year"
                        visible: pickerModel.ranged
                        enabled: pickerModel.canGoBack
                        opacity: enabled ? 1 : 0.35
                        pressedScale: 0.88
                        width: 34; height: 34
                        onTapped: pickerModel.switchYear(-1)
                        Rectangle {
                            width: 34; height: 34; radius: 17; color: root.navFill
                            AppIcon { anchors.centerIn: parent; name: "keyboard_double_arrow_left"; size: 18; color: root.accent }
                        }
                    }
                    PressButton {
                        objectName: "ccp-prev-month"
                        x: pickerModel.ranged ? 40 : 0
                        enabled: pickerModel.canGoBack
                        opacity: enabled ? 1 : 0.35
                        pressedScale: 0.88
                        width: 34; height: 34
                        onTapped: pickerModel.switchMonth(-1)
                        Rectangle {
                            width: 34; height: 34; radius: 17; color: root.navFill
                            AppIcon { anchors.centerIn: parent; name: "chevron_left"; size: 20; color: root.accent }
                        }
                    }
                    SwitchText {
                        objectName: "ccp-month-switch"
                        anchors.centerIn: parent
                        textName: pickerModel.monthKey
                        text: pickerModel.monthText
                        color: Theme.palette.ink
                        font: Theme.figureFont(15, 700)
                        duration: 200
                    }
                    PressButton {
                        objectName: "ccp-next-month"
                        enabled: pickerModel.canGoForward
                        opacity: enabled ? 1 : 0.35
                        pressedScale: 0.88
                        anchors.right: parent.right
                        anchors.rightMargin: pickerModel.ranged ? 40 : 0
                        width: 34; height: 34
                        onTapped: pickerModel.switchMonth(1)
                        Rectangle {
                            width: 34; height: 34; radius: 17; color: root.navFill
                            AppIcon { anchors.centerIn: parent; name: "chevron_right"; size: 20; color: root.accent }
                        }
                    }
                    PressButton {
                        objectName: "ccp-next-year"
                        visible: pickerModel.ranged
                        enabled: pickerModel.canGoForward
                        opacity: enabled ? 1 : 0.35
                        pressedScale: 0.88
                        anchors.right: parent.right
                        width: 34; height: 34
                        onTapped: pickerModel.switchYear(1)
                        Rectangle {
                            width: 34; height: 34; radius: 17; color: root.navFill
                            AppIcon { anchors.centerIn: parent; name: "keyboard_double_arrow_right"; size: 18; color: root.accent }
                        }
                    }
                }

                Row {
                    visible: pickerModel.mode !== 2
                    width: parent.width
                    Repeater {
                        model: ["日", "一", "二", "三", "四", "五", "六"]
                        Text {
                            required property string modelData
                            width: content.width / 7
                            horizontalAlignment: Text.AlignHCenter
                            textFormat: Text.PlainText
                            text: modelData
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(11.5, 500)
                        }
                    }
                }

                PickerGridSwitcher {
                    objectName: "ccp-grid-switcher"
                    visible: pickerModel.mode !== 2
                    width: parent.width
                    model: pickerModel
                    accent: root.accent
                    accentDeep: root.accentDeep
                    todayRing: root.todayRing
                    onPicked: function(day) { pickerModel.pickDay(day); }
                }

                Item {
                    visible: pickerModel.mode === 0
                    width: parent.width
                    height: 48
                    Rectangle { width: parent.width; height: 1; color: Theme.palette.hairline }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text { text: "时间"; color: Theme.palette.ink; font: Theme.textFont(13.5, 700) }
                        Text {
                            objectName: "ccp-time-sub"
                            textFormat: Text.PlainText
                            text: pickerModel.timed ? pickerModel.timeText : "不限"
                            color: Theme.palette.inkTertiary
                            font: Theme.figureFont(11, 500)
                        }
                    }
                    PressButton {
                        objectName: "ccp-toggle-" + pickerModel.timed
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: toggleText.implicitWidth + 26; height: 30
                        onTapped: root.toggleTimed()
                        SoftShadow {
                            anchors.fill: parent
                            radius: 15
                            opacity: pickerModel.timed ? 0 : 1
                            shadow: Theme.boxShadow(Theme.withOpacity(root.accent, 0.3), 0, 6, 14)
                            Behavior on opacity { NumberAnimation { duration: 220 } }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 15
                            color: pickerModel.timed ? root.pillFill : root.accent
                            border.width: pickerModel.timed ? 1 : 0
                            border.color: root.pillBorder
                            Behavior on color { ColorAnimation { duration: 220 } }
                            Text {
                                id: toggleText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: pickerModel.timed ? "指定时间" : "不限时间"
                                color: pickerModel.timed ? root.accent : "white"
                                font: Theme.textFont(11, 700)
                            }
                        }
                    }
                }

                // The time rows: the section grows from the top as the time is switched on,
                // and the hour row, then the minute row rise 30 into place as they fade in
                // (in reverse order when it closes). Shown at once in the time-only mode.
                Item {
                    objectName: "ccp-zone"
                    visible: pickerModel.mode !== 1 && height > 0
                    width: parent.width
                    height: 256 * (pickerModel.mode === 2 ? 1 : root.zone)
                    clip: true

                    Column {
                        width: parent.width
                        spacing: 16
                        PickerCardRow {
                            id: hourRow
                            objectName: "ccp-hour-row"
                            readonly property real entry: pickerModel.mode === 2 ? 1 : root.rowShare(0.13, 0.92)
                            opacity: entry
                            transform: Translate { y: (1 - hourRow.entry) * 30 }
                            width: parent.width
                            label: "时"
                            count: 24
                            hueBase: 190
                            hueStep: 14
                            currentIndex: pickerModel.hour
                            accent: root.accent
                            wheelFill: root.wheelFill
                            onMoved: function(index) { pickerModel.hour = index; }
                        }
                        PickerCardRow {
                            id: minuteRow
                            objectName: "ccp-minute-row"
                            readonly property real entry: pickerModel.mode === 2 ? 1 : root.rowShare(0.37, 1.0)
                            opacity: entry
                            transform: Translate { y: (1 - minuteRow.entry) * 30 }
                            width: parent.width
                            label: "分"
                            count: 12
                            hueBase: 210
                            hueStep: 18
                            labelStep: 5
                            currentIndex: pickerModel.minuteIndex
                            accent: root.accent
                            wheelFill: root.wheelFill
                            onMoved: function(index) { pickerModel.minuteIndex = index; }
                        }
                    }
                }
            }
        }
    }
}
