import QtQuick
import Ledra

// The text input of a one-line field: a TextInput that never holds a tab or a line break.
// Whatever comes in (typed, pasted, dropped or set) has each of them made a space before the
// field's own handlers see the text (OneLineValidator); Tab moves on to the next field
// (KeyboardNavigation).
TextInput {
    validator: OneLineValidator {}
}
