import QtQuick
import Ledra

// A small on/off switch; reports a flip through toggled() with the new value and leaves
// `checked` to its owner.
Item {
    id: root

    property bool checked: false
    property color activeColor: Theme.palette.primary

    signal toggled(bool on)

    implicitWidth: 40
    implicitHeight: 24

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? root.activeColor : Theme.palette.controlFill
        border.width: 1
        border.color: root.checked ? root.activeColor : Theme.palette.hairline
        Behavior on color { ColorAnimation { duration: Theme.shortMillis } }
    }
    Rectangle {
        width: parent.height - 6
        height: width
        radius: width / 2
        y: 3
        x: root.checked ? parent.width - width - 3 : 3
        color: "white"
        border.width: root.checked ? 0 : 1
        border.color: Theme.palette.hairline
        Behavior on x { NumberAnimation { duration: Theme.shortMillis; easing.type: Easing.OutCubic } }
    }
    TapArea {
        anchors.fill: parent
        anchors.margins: -6
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled(!root.checked)
    }
}
