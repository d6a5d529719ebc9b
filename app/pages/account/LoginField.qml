import QtQuick
import Ledra

// One input row of the sign-in form: a rounded box 52 high with the leading icon, a one-line
// field with its hint, and for secret rows an eye that shows or hides the text. The border,
// the icon and a soft glow take the accent while the field has the focus. Enter submits.
Rectangle {
    id: root

    property string text
    property string hint
    property string icon
    property bool hidden: false
    property bool toggles: false
    readonly property Item input: editor

    signal edited(string text)
    signal toggle()
    signal submit()

    implicitHeight: 52
    implicitWidth: 320
    radius: 14
    color: Theme.palette.controlFill
    border.width: 1
    border.color: editor.activeFocus ? Theme.palette.primary : Theme.palette.hairline

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: root.radius + 4
        z: -1
        color: "transparent"
        border.width: 4
        border.color: Theme.withOpacity(Theme.palette.primary, 0.14)
        visible: editor.activeFocus
    }

    AppIcon {
        id: lead
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 19
        color: editor.activeFocus ? Theme.palette.primary : Theme.palette.inkTertiary
    }

    OneLineInput {
        id: editor
        objectName: "loginFieldInput"
        anchors.left: lead.right
        anchors.leftMargin: 12
        anchors.right: eye.visible ? eye.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: Theme.palette.ink
        font: Theme.textFont(15, 500, root.hidden && text.length > 0 ? 2 : 0)
        echoMode: root.hidden ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        selectByMouse: true
        clip: true
        onTextEdited: root.edited(text)
        onAccepted: root.submit()
    }

    FieldHint {
        input: editor
        anchors.fill: editor
        verticalAlignment: Text.AlignVCenter
        text: root.hint
        font: Theme.textFont(15, 400)
    }

    AppIcon {
        id: eye
        objectName: "loginFieldEye"
        visible: root.toggles
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: root.hidden ? "visibility" : "visibility_off"
        size: 19
        color: Theme.palette.inkTertiary
        TapArea {
            anchors.fill: parent
            anchors.margins: -8
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggle()
        }
    }
}
