import QtQuick
import Ledra

// The grey hint of a hand-made text field, laid over it by the field's owner: shown while the
// field is empty and hidden as soon as an input method starts composing in it. Text being
// composed (Pinyin before the characters are chosen) is the field's preedit text, not yet
// its text, and the hint must not show beneath it.
Text {
    // The TextInput or TextEdit the hint belongs to (either type: both have text and
    // preeditText).
    required property var input

    objectName: "fieldHint"
    visible: input.text.length === 0 && input.preeditText.length === 0
    textFormat: Text.PlainText
    color: Theme.palette.inkTertiary
}
