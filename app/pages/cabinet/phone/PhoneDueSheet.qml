pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "设置办理期限" of one cabinet file: its current deadline, three quick days, a custom day
// from the date picker, and, with a deadline set, the done toggle and "清除期限". Every
// choice closes the sheet and reports what to write; the opener writes and toasts.
CabinetSheetShell {
    id: root

    property real fileId: 0
    property string fileName
    property alias due: state.due
    property alias done: state.done

    signal dueChosen(date day)
    signal doneToggled()
    signal cleared()

    objectName: "fm-due-sheet"
    title: "设置办理期限"
    subtitle: root.fileName
    maxFraction: 0.56
    bodyHeight: content.implicitHeight

    PhoneDueSheetState { id: state }

    function choose(day: date) {
        root.dueChosen(day);
        root.close();
    }

    function pickCustom() {
        const window = root.Window.window;
        if (!window)
            return;
        const picker = pickerComponent.createObject(window.contentItem, {
            width: window.contentItem.width, height: window.contentItem.height
        }) as CalendarCardPicker;
        picker.z = 1200;
        picker.picked.connect((day, timed) => {
            picker.destroy();
            root.choose(state.picked(day));
        });
        picker.cancelled.connect(() => picker.destroy());
        picker.model.now = state.now;
        // Only the days of the range can be picked, in whatever year they fall.
        picker.showDateIn(state.pickerStart, state.pickerFirst, state.pickerLast, root.title);
    }

    Component { id: pickerComponent; CalendarCardPicker {} }

    Column {
        id: content
        width: parent.width
        spacing: 8

        Text {
            objectName: "fm-due-current"
            visible: state.hasDue
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: state.currentLine
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 600)
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: state.quickOptions
                delegate: Rectangle {
                    id: quick
                    required property var modelData
                    objectName: modelData.key
                    width: quickText.implicitWidth + 24
                    height: 34
                    radius: 17
                    color: Theme.withOpacity(Theme.palette.warning, 0.12)
                    border.width: 1
                    border.color: Theme.withOpacity(Theme.palette.warning, 0.35)
                    Text {
                        id: quickText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: quick.modelData.label
                        color: Theme.palette.warning
                        font: Theme.textFont(12.5, 700)
                    }
                    TapArea { anchors.fill: parent; onClicked: root.choose(quick.modelData.date) }
                }
            }
        }
        CabinetActionTile {
            objectName: "fm-due-custom"
            width: parent.width
            icon: "edit_calendar"
            label: "自定义日期…"
            tone: "accent"
            onTapped: root.pickCustom()
        }
        CabinetActionTile {
            objectName: "fm-due-done"
            visible: state.hasDue
            width: parent.width
            icon: state.done ? "undo" : "check_circle_outline"
            label: state.doneLabel
            tone: "success"
            onTapped: {
                root.doneToggled();
                root.close();
            }
        }
        CabinetActionTile {
            objectName: "fm-due-clear"
            visible: state.hasDue
            width: parent.width
            icon: "event_busy"
            label: "清除期限"
            tone: "neutral"
            onTapped: {
                root.cleared();
                root.close();
            }
        }
    }
}
