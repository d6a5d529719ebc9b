pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The one date and time picker: a centred card from 420 wide, a bottom sheet below. Call
// show(initial, initialTimed, mode); "确定" emits picked(dateTime, timed), "取消" or a tap
// outside emits cancelled().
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

    signal picked(date dateTime, bool timed)
    signal cancelled()

    function show(initial, initialTimed, mode) {
        pickerModel.mode = mode === undefined ? 0 : mode;
        pickerModel.initial = initial === undefined ? new Date(NaN) : initial;
        pickerModel.initialTimed = initialTimed === true;
        pickerModel.start();
        visible = true;
    }
    function confirm() {
        visible = false;
        picked(pickerModel.result(), pickerModel.timed);
    }
    function cancel() {
        visible = false;
        cancelled();
    }

    anchors.fill: parent
    visible: false
    z: 1100

    CalendarPickerModel { id: pickerModel }

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.54)
        MouseArea { anchors.fill: parent; onClicked: root.cancel() }
    }

    Rectangle {
        id: panel
        objectName: "ccp-panel"
        width: root.wide ? Math.min(420, root.width - 48) : root.width
        height: Math.min(content.implicitHeight + 36, root.height - 24)
        x: (root.width - width) / 2
        y: root.wide ? (root.height - height) / 2 : root.height - height
        radius: 28
        color: root.dark ? Theme.palette.glass3Fill : "white"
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
                    Text {
                        objectName: "ccp-title"
                        anchors.centerIn: parent
                        text: pickerModel.title
                        color: Theme.palette.ink
                        font: Theme.textFont(16, 700)
                    }
                    PressButton {
                        objectName: "ccp-ok"
                        anchors.right: parent.right
                        width: 78; height: 38
                        onTapped: root.confirm()
                        Rectangle {
                            width: 78; height: 38; radius: 12
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: root.accent }
                                GradientStop { position: 1; color: root.accentDeep }
                            }
                            Text { anchors.centerIn: parent; text: "确定"; color: "white"; font: Theme.textFont(15, 700) }
                        }
                    }
                }

                Item {
                    visible: pickerModel.mode !== 2
                    width: parent.width
                    height: 36
                    PressButton {
                        objectName: "ccp-prev-month"
                        pressedScale: 0.88
                        width: 34; height: 34
                        onTapped: pickerModel.switchMonth(-1)
                        Rectangle {
                            width: 34; height: 34; radius: 17; color: root.navFill
                            AppIcon { anchors.centerIn: parent; name: "chevron_left"; size: 20; color: root.accent }
                        }
                    }
                    Text {
                        objectName: "m" + pickerModel.viewMonth
                        anchors.centerIn: parent
                        text: (pickerModel.viewMonth + 1) + "月"
                        color: Theme.palette.ink
                        font: Theme.textFont(15, 700)
                    }
                    PressButton {
                        objectName: "ccp-next-month"
                        pressedScale: 0.88
                        anchors.right: parent.right
                        width: 34; height: 34
                        onTapped: pickerModel.switchMonth(1)
                        Rectangle {
                            width: 34; height: 34; radius: 17; color: root.navFill
                            AppIcon { anchors.centerIn: parent; name: "chevron_right"; size: 20; color: root.accent }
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
                            text: modelData
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(11.5, 500)
                        }
                    }
                }

                PickerMonthGrid {
                    objectName: "" + pickerModel.viewMonth
                    visible: pickerModel.mode !== 2
                    width: parent.width
                    cells: pickerModel.cells
                    selectedDay: pickerModel.selMonth === pickerModel.viewMonth ? pickerModel.selDay : 0
                    todayDay: pickerModel.todayDay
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
                            text: pickerModel.timed ? pickerModel.timeText : "不限"
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(11, 500)
                        }
                    }
                    PressButton {
                        objectName: "ccp-toggle-" + pickerModel.timed
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: toggleText.implicitWidth + 26; height: 30
                        onTapped: pickerModel.toggleTimed()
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
                                text: pickerModel.timed ? "指定时间" : "不限时间"
                                color: pickerModel.timed ? root.accent : "white"
                                font: Theme.textFont(11, 700)
                            }
                        }
                    }
                }

                Item {
                    objectName: "ccp-zone"
                    visible: pickerModel.mode !== 1
                    width: parent.width
                    height: pickerModel.mode === 2 || pickerModel.timed ? 256 : 0
                    clip: true
                    Behavior on height { NumberAnimation { duration: 380; easing.type: Easing.OutCubic } }

                    Column {
                        width: parent.width
                        spacing: 16
                        PickerCardRow {
                            objectName: "ccp-hour-row"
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
                            objectName: "ccp-minute-row"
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
