import QtQuick
import Ledra

// The title row of the share dialogs: a share icon in a tinted square, the title, an optional
// back arrow and the close icon.
Item {
    id: root

    property string title
    property bool showBack: false
    property string closeKey: "task-share-close"

    signal backTapped()
    signal closeTapped()

    implicitHeight: 34

    Rectangle {
        id: badge
        anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 9
        color: Theme.withOpacity(Theme.palette.primary, 0.12)
        AppIcon { anchors.centerIn: parent; name: "share"; size: 16; color: Theme.palette.primary }
    }
    Text {
        objectName: "share-title"
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 8
        textFormat: Text.PlainText
        text: root.title
        color: Theme.palette.ink
        font: Theme.textFont(15, 800)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Rectangle {
            objectName: "task-share-back"
            visible: root.showBack
            width: 30; height: 30; radius: 15
            color: Theme.palette.controlFill
            AppIcon { anchors.centerIn: parent; name: "arrow_back"; size: 16; color: Theme.palette.inkSecondary }
            TapArea { anchors.fill: parent; onClicked: root.backTapped() }
        }
        Rectangle {
            objectName: root.closeKey
            width: 30; height: 30; radius: 15
            color: Theme.palette.controlFill
            AppIcon { anchors.centerIn: parent; name: "close"; size: 16; color: Theme.palette.inkSecondary }
            TapArea { anchors.fill: parent; onClicked: root.closeTapped() }
        }
    }
}
