import QtQuick
import Ledra

// A text input on a soft field surface, with a hint while it is empty. Multi-line fields grow
// with their content; one-line fields report Enter through accepted().
Rectangle {
    id: root

    property alias text: editor.text
    property string hint
    property bool multiline: false
    property int minLines: 1
    property real fontSize: 13
    property int fontWeight: 400
    property bool numeric: false
    readonly property bool editing: editor.activeFocus
    readonly property Item input: editor

    signal accepted()
    signal edited(string text)

    function takeFocus() { editor.forceActiveFocus(); }
    function clear() { editor.text = ""; }

    implicitHeight: Math.max(editor.contentHeight, minLines * fontSize * 1.45) + 18
    implicitWidth: 200
    radius: 10
    color: Theme.palette.controlFill
    border.width: 1
    border.color: editor.activeFocus ? Theme.palette.primary : Theme.palette.hairline

    TextEdit {
        id: editor
        objectName: "formTextEditor"
        anchors.fill: parent
        anchors.margins: 9
        color: Theme.palette.ink
        font: Theme.textFont(root.fontSize, root.fontWeight)
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        inputMethodHints: root.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
        onTextChanged: root.edited(text)
        Keys.onReturnPressed: function(event) {
            if (root.multiline && (event.modifiers & Qt.ShiftModifier)) { event.accepted = false; return; }
            if (root.multiline) { event.accepted = false; return; }
            root.accepted();
        }
        Keys.onEnterPressed: function(event) { if (root.multiline) event.accepted = false; else root.accepted(); }
    }

    Text {
        anchors.fill: editor
        visible: editor.text.length === 0
        text: root.hint
        color: Theme.palette.inkTertiary
        font: editor.font
        elide: Text.ElideRight
    }
}
