import QtQuick
import Ledra

// A row of coloured dots with labels; items are {color, label}.
Row {
    id: root

    property var items: []

    spacing: 9

    Repeater {
        model: root.items
        Row {
            id: dot
            required property var modelData
            spacing: 3.5
            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: dot.modelData.color }
            Text { textFormat: Text.PlainText; text: dot.modelData.label; color: Theme.palette.inkTertiary; font: Theme.textFont(9, 600) }
        }
    }
}
