import QtQuick
import QtQuick.Controls
import Ledra

// Stands in for a screen of a later release: its title and a line that says it is not here
// yet, with a way back when it was pushed over another page.
AppPageBackground {
    id: root
    objectName: "pendingPage"
    safeArea: true

    property string title
    // What the route handed over; kept for the screen that will take this place.
    property int initialTab: 0
    property var taskId
    property var moduleItemId
    property string module

    Column {
        anchors.centerIn: parent
        spacing: 12
        width: Math.min(parent.width - 48, 420)

        Text {
            objectName: "pendingPageTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            color: Theme.palette.ink
            font: Theme.textFont(22, 700)
        }

        Text {
            objectName: "pendingPageNote"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "此页面尚未开放，将在后续版本中提供。"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(14, 400)
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "pendingPageBack"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.StackView.view !== null && root.StackView.index > 0
            text: "返回"
            onClicked: Providers.navigator.pop()
        }
    }
}
