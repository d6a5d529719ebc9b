import QtQuick
import Ledra

// "录会议" of a meeting record: a full-width green pill with a microphone, and at its right end
// "仅存本机 · 不上传". tapped() asks the card to open the record sheet for the record.
Item {
    id: root

    signal tapped()

    objectName: "meeting-record-btn"
    height: 42

    GradientBox {
        anchors.fill: parent
        radius: 21
        from: "#FF3FC973"
        to: "#FF1E9E4C"
    }
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "mic"
            size: 18
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "录会议"
            color: "white"
            font: Theme.textFont(13.5, 700)
        }
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "仅存本机 · 不上传"
        color: Theme.withOpacity("white", 0.85)
        font: Theme.textFont(11, 500)
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
