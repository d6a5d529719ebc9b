pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One field of the module edit form: its label (" *" when required) with, at its right, the
// length counter of a long typed value, its control by type and, under it, its error. Nothing
// that typing changes (the counter, a message that typing takes away) changes the field's
// height: the counter sits on the label's line and a message's room stays until the next save,
// so the fields below never move while the clerk types. Hidden fields (show-if) take no room.
// Picker fields ask the sheet to open the calendar picker through pickRequested(key).
Column {
    id: root

    required property int index
    required property string fieldKey
    required property string label
    required property string fieldType
    required property bool required
    required property string hint
    required property var options
    required property string value
    required property string display
    required property string error
    required property string errorRoom
    required property bool shown
    required property string counter
    required property bool overLimit

    property ModuleEditSheetState form
    readonly property bool hasError: error.length > 0
    readonly property bool isText: fieldType === "text" || fieldType === "positiveInt" || fieldType === "multiline"
    readonly property bool isPicker: fieldType === "datetime" || fieldType === "date" || fieldType === "time"
    readonly property bool isChips: fieldType === "select" || fieldType === "category"

    signal pickRequested(string key)

    objectName: "module-field-" + fieldKey
    visible: shown
    spacing: 6

    // A value set from outside the text input (a chip of the category field) reaches it.
    onValueChanged: if (textInput.visible && textInput.text !== value) textInput.text = value

    Item {
        width: parent.width
        implicitHeight: labelText.implicitHeight

        Text {
            id: labelText
            width: parent.width - (counterText.visible ? counterText.implicitWidth + 8 : 0)
            textFormat: Text.StyledText
            text: root.label + (root.required ? " <font color=\"" + Theme.palette.danger + "\">*</font>" : "")
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12.5, 700)
            elide: Text.ElideRight
        }
        // How much of the most it may hold a long typed value uses, red once it is over.
        Text {
            id: counterText
            objectName: "module-count-" + root.fieldKey
            visible: root.counter.length > 0
            anchors.right: parent.right
            anchors.baseline: labelText.baseline
            textFormat: Text.PlainText
            text: root.counter
            color: root.overLimit ? Theme.palette.danger : Theme.palette.inkTertiary
            font: Theme.figureFont(11, 500)
        }
    }

    // select and category: a wrap of chips.
    Flow {
        objectName: root.fieldType === "category" ? "doc-cat-chips" : "module-chips-" + root.fieldKey
        visible: root.isChips
        width: parent.width
        spacing: 8
        Repeater {
            model: root.isChips ? (root.fieldType === "category" && root.form ? root.form.categoryChips : root.options) : []
            delegate: ChoiceChip {
                required property string modelData
                objectName: "module-chip-" + root.fieldKey + "-" + modelData
                label: modelData
                on: root.value.trim() === modelData
                onTapped: root.form.chooseOption(root.fieldKey, modelData)
            }
        }
    }

    // text, positiveInt, multiline, and the typed name of a category.
    FormTextField {
        id: textInput
        objectName: "module-input-" + root.fieldKey
        visible: root.isText || root.fieldType === "category"
        width: parent.width
        multiline: root.fieldType === "multiline"
        minLines: root.fieldType === "multiline" ? 2 : 1
        // Two to three lines at first, never under 60 high; longer text grows the field.
        height: root.fieldType === "multiline" ? Math.max(60, implicitHeight) : implicitHeight
        numeric: root.fieldType === "positiveInt"
        hint: root.hint
        border.width: root.hasError ? 1.2 : 1
        border.color: root.hasError ? Theme.palette.danger : (textInput.editing ? Theme.palette.primary : Theme.palette.hairline)
        Component.onCompleted: text = root.value
        onEdited: function(typed) {
            if (root.fieldType === "positiveInt") {
                const digits = typed.replace(/[^0-9]/g, "");
                if (digits !== typed) {
                    textInput.text = digits;
                    return;
                }
            }
            if (root.form && typed !== root.value)
                root.form.setText(root.fieldKey, typed);
        }
    }

    // datetime, date and time: a box that opens the picker.
    Rectangle {
        objectName: "module-pick-" + root.fieldKey
        visible: root.isPicker
        width: parent.width
        height: 40
        radius: 10
        color: Theme.palette.controlFill
        border.width: root.hasError ? 1.2 : 1
        border.color: root.hasError ? Theme.palette.danger : Theme.palette.hairline
        Text {
            objectName: "module-pick-text-" + root.fieldKey
            x: 12
            width: parent.width - 44
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.display
            color: root.value.length > 0 ? Theme.palette.ink : Theme.palette.inkTertiary
            font: root.value.length > 0 ? Theme.figureFont(13, 500) : Theme.textFont(13, 500)
            elide: Text.ElideRight
        }
        AppIcon {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: root.fieldType === "time" ? "schedule" : "event"
            size: 17
            color: Theme.palette.inkTertiary
        }
        TapArea { anchors.fill: parent; onClicked: root.pickRequested(root.fieldKey) }
    }

    // The last save's message keeps its room after typing took the message away.
    Item {
        visible: root.hasError || root.errorRoom.length > 0
        width: parent.width
        implicitHeight: errorText.implicitHeight

        Text {
            id: errorText
            objectName: "module-error-" + root.fieldKey
            visible: root.hasError
            width: parent.width
            textFormat: Text.PlainText
            text: root.hasError ? root.error : root.errorRoom
            color: Theme.palette.danger
            font: Theme.textFont(11.5, 600)
            wrapMode: Text.Wrap
        }
    }
}
