import QtQuick
import Ledra

// A one-line input of the settings dialogs on a soft field surface, with its hint while it is
// empty; `secret` hides the text as "•". Enter reports accepted().
Rectangle {
    id: root

    property alias text: editor.text
    property string hint
    property bool secret: false
    property int maximumLength: 32767
    property int inputHints: Qt.ImhNone
    readonly property Item input: editor

    signal edited(string text)
    signal accepted()

    function takeFocus() { editor.forceActiveFocus(); }

    implicitWidth: 300
    implicitHeight: 42
    radius: 12
    color: Theme.palette.controlFill
    border.width: 1
    border.color: editor.activeFocus ? Theme.palette.primary : Theme.palette.hairline

    OneLineInput {
        id: editor
        objectName: "settingsFieldInput"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.palette.ink
        font: Theme.textFont(14, 500, root.secret && text.length > 0 ? 2 : 0)
        echoMode: root.secret ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        maximumLength: root.maximumLength
        inputMethodHints: root.inputHints | (root.secret ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone)
        selectByMouse: true
        clip: true
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()
    }
    FieldHint {
        input: editor
        anchors.fill: editor
        verticalAlignment: Text.AlignVCenter
        text: root.hint
        font: Theme.textFont(14, 400)
        elide: Text.ElideRight
    }
}
