pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One field of the profile editor: a bold label (with a red " *" when required), a one-line
// outlined input with its hint, and an optional wrapping row of suggestion chips; a chip
// replaces the field's whole text.
Column {
    id: root

    property string label
    property string hint
    property string text
    property bool required: false
    property var chips: []
    readonly property Item input: field.input

    signal edited(string text)

    spacing: 6

    Text {
        textFormat: Text.StyledText
        text: root.label + (root.required ? "<font color=\"" + Theme.palette.danger + "\"> *</font>" : "")
        color: Theme.palette.ink
        font: Theme.textFont(13, 700)
    }
    FormTextField {
        id: field
        objectName: "profileEditInput"
        width: root.width
        text: root.text
        hint: root.hint
        fontSize: 14
        onEdited: (text) => { if (text !== root.text) root.edited(text); }
    }
    Flow {
        width: root.width
        spacing: 6
        visible: root.chips.length > 0
        Repeater {
            model: root.chips
            delegate: Rectangle {
                id: chip
                required property string modelData
                objectName: "profile-chip-" + modelData
                width: chipText.implicitWidth + 18
                height: 26
                radius: 13
                color: Theme.withOpacity(Theme.palette.primary, 0.1)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: chip.modelData
                    color: Theme.palette.primary
                    font: Theme.textFont(12, 600)
                }
                TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.edited(chip.modelData) }
            }
        }
    }
}
