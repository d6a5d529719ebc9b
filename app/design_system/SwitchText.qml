import QtQuick

// A text whose every change cross-fades over `duration`: the new text fades in over the old
// one as the old one fades out. `textName` is the object name of the text now shown.
Item {
    id: root

    property string text
    property string textName
    property font font
    property color color
    property int duration: 200

    implicitWidth: Math.max(current.implicitWidth, previous.implicitWidth)
    implicitHeight: current.implicitHeight

    onTextChanged: {
        previous.text = current.text;
        current.text = root.text;
        current.opacity = 0;
        previous.opacity = 1;
        fade.restart();
    }
    Component.onCompleted: current.text = root.text

    Text {
        id: previous
        objectName: "switchTextLeaving"
        anchors.centerIn: parent
        visible: opacity > 0
        opacity: 0
        font: root.font
        color: root.color
    }
    Text {
        id: current
        objectName: root.textName
        anchors.centerIn: parent
        font: root.font
        color: root.color
    }

    ParallelAnimation {
        id: fade
        objectName: "switchTextFade"
        NumberAnimation { target: current; property: "opacity"; to: 1; duration: root.duration }
        NumberAnimation { target: previous; property: "opacity"; to: 0; duration: root.duration }
    }
}
