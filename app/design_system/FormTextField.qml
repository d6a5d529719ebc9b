import QtQuick
import Ledra

// A text input on a soft field surface, with a hint while it is empty. Every field wraps and
// grows with its content; only multi-line fields take line breaks. A one-line field reports
// Enter through accepted() and turns pasted tabs and line breaks into spaces (FieldText). Tab
// moves to the next field in every field (KeyboardNavigation). With maxLines set the field
// stops growing at that many lines and scrolls its text, keeping the caret in view.
Rectangle {
    id: root

    property alias text: editor.text
    property string hint
    property bool multiline: false
    property int minLines: 1
    property int maxLines: 0
    property real fontSize: 13
    property int fontWeight: 400
    property bool numeric: false
    readonly property bool editing: editor.activeFocus
    readonly property Item input: editor

    signal accepted()
    signal edited(string text)

    function takeFocus() { editor.forceActiveFocus(); }
    function clear() { editor.text = ""; }

    readonly property real lineStep: fontSize * 1.45
    implicitHeight: Math.max(maxLines > 0 ? Math.min(editor.contentHeight, maxLines * lineStep) : editor.contentHeight,
                             minLines * lineStep) + 18
    implicitWidth: 200
    radius: 10
    color: Theme.palette.controlFill
    border.width: 1
    border.color: editor.activeFocus ? Theme.palette.primary : Theme.palette.hairline

    Flickable {
        id: scroller
        objectName: "formTextScroller"
        anchors.fill: parent
        anchors.margins: 9
        contentWidth: width
        contentHeight: editor.height
        clip: root.maxLines > 0
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        // Scrolls just enough to show the caret's rectangle.
        function reveal(caret: rect) {
            if (caret.y < contentY)
                contentY = caret.y;
            else if (caret.y + caret.height > contentY + height)
                contentY = Math.min(caret.y + caret.height - height, Math.max(0, contentHeight - height));
        }

        TextEdit {
            id: editor
            objectName: "formTextEditor"
            width: scroller.width
            height: Math.max(contentHeight, scroller.height)
            color: Theme.palette.ink
            font: Theme.textFont(root.fontSize, root.fontWeight)
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            inputMethodHints: root.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
            onTextChanged: {
                if (!root.multiline && !FieldText.isOneLine(text)) {
                    const caret = cursorPosition;
                    text = FieldText.oneLine(text);
                    cursorPosition = Math.min(caret, text.length);
                    return;
                }
                root.edited(text);
            }
            Keys.onReturnPressed: function(event) {
                if (root.multiline && (event.modifiers & Qt.ShiftModifier)) { event.accepted = false; return; }
                if (root.multiline) { event.accepted = false; return; }
                root.accepted();
            }
            Keys.onEnterPressed: function(event) { if (root.multiline) event.accepted = false; else root.accepted(); }
            onCursorRectangleChanged: scroller.reveal(cursorRectangle)
        }
    }

    FieldHint {
        input: editor
        anchors.fill: scroller
        text: root.hint
        font: editor.font
        elide: Text.ElideRight
    }
}
