import QtQuick
import Ledra

// One chip of an active filter in the desktop task column: a pill with the filter's value
// and a small clear mark, in the colour of its kind. The label and the mark report their own
// taps.
Rectangle {
    id: root

    property string label
    property color tone: Theme.palette.primary
    property string clearKey

    signal labelTapped()
    signal clearTapped()

    implicitWidth: content.implicitWidth + 22
    implicitHeight: 26
    radius: height / 2
    color: Theme.withOpacity(tone, Theme.dark ? 0.18 : 0.10)
    border.width: 1
    border.color: Theme.withOpacity(tone, 0.32)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4

        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: root.tone
            font: Theme.textFont(12, 700)
        }
        Item {
            objectName: root.clearKey
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            AppIcon {
                anchors.centerIn: parent
                name: "close"
                size: 13
                color: root.tone
            }
        }
    }

    TapArea {
        anchors.fill: parent
        anchors.rightMargin: 24
        cursorShape: Qt.PointingHandCursor
        onClicked: root.labelTapped()
    }
    TapArea {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 24
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clearTapped()
    }
}
