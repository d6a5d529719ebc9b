import QtQuick
import Ledra

// The duty row of the general page: whether the calendar's quick record may record duty
// entries ("calendar_duty_enabled"). A tap on the row or the switch flips it and says so.
Item {
    id: root

    property bool last: false
    readonly property color purple: Theme.accentGradientStart("purple")

    implicitWidth: 320
    implicitHeight: 50

    SettingsGroupState {
        id: groups
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    Rectangle {
        anchors.fill: parent
        visible: area.pressed
        color: Theme.palette.faintFill
    }
    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 9
        color: Theme.withOpacity(root.purple, 0.13)
        AppIcon {
            anchors.centerIn: parent
            name: "shield"
            size: 17
            color: root.purple
        }
    }
    Text {
        id: titleText
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "值班带班"
        color: Theme.palette.ink
        font: Theme.textFont(14.5, 500)
    }
    TapArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: groups.setDutyEnabled(!groups.dutyEnabled)
    }
    Text {
        objectName: "duty-row-value"
        anchors.left: titleText.right
        anchors.leftMargin: 12
        anchors.right: toggle.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        textFormat: Text.PlainText
        text: groups.dutyValue
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 400)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    DutySwitch {
        id: toggle
        objectName: "duty_enabled_switch"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        checked: groups.dutyEnabled
        activeColor: root.purple
        onToggled: (on) => groups.setDutyEnabled(on)
    }
    Rectangle {
        visible: !root.last
        anchors.bottom: parent.bottom
        x: tile.x + tile.width + 12
        width: parent.width - x
        height: 1
        color: Theme.palette.hairline
    }
}
