import QtQuick
import Ledra

// A Material icon by name ("info_outline", "event", ...), drawn from the icon font.
Text {
    id: root

    property string name
    property real size: 16

    width: size
    height: size
    textFormat: Text.PlainText
    text: Theme.iconGlyph(name)
    font: Theme.iconFont(size)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
