import QtQuick

// A button that shrinks while pressed (over 140 ms) and reports a completed tap; a drag that
// leaves it returns it to full size without a tap.
Item {
    id: root

    property real pressedScale: 0.94
    default property alias content: holder.data

    signal tapped()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        scale: area.pressed && area.containsMouse ? root.pressedScale : 1
        Behavior on scale { NumberAnimation { duration: 140 } }
    }

    TapArea {
        id: area
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
