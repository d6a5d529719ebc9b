import QtQuick
import Ledra

// The filled "保存" button of the duty sheets.
Rectangle {
    id: root

    property string text: "保存"

    signal tapped()

    implicitHeight: 40
    radius: 12
    color: Theme.palette.primary

    Text {
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.text
        color: "white"
        font: Theme.textFont(14, 700)
    }
    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
