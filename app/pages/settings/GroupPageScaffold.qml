import QtQuick
import Ledra

// The frame of every settings group page: the slim top bar with the title, the subtitle and
// a back button, then the page's sections one under the other. Shown as a page it has the
// shared page background and scrolls; shown in the group dialog (inDialog) it is as high as
// its content (up to what the dialog allows) and paints the page gradient itself. The back
// button closes the dialog (closeRequested) or pops the page.
Item {
    id: root

    property string title
    property string subtitle
    property bool inDialog: false
    default property alias content: column.data
    readonly property real contentHeight: bar.height + column.height + 46

    signal closeRequested()

    function back() {
        if (root.inDialog)
            root.closeRequested();
        else
            Providers.navigator.pop();
    }

    implicitWidth: 400
    implicitHeight: root.inDialog ? root.contentHeight : 640

    Loader {
        anchors.fill: parent
        active: !root.inDialog
        sourceComponent: AppPageBackground {}
    }

    Rectangle {
        objectName: "group-page-dialog-background"
        anchors.fill: parent
        visible: root.inDialog
        radius: 26
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.palette.pageGradient.first }
            GradientStop { position: Theme.palette.pageGradient.middleStop; color: Theme.palette.pageGradient.middle }
            GradientStop { position: 1; color: Theme.palette.pageGradient.last }
        }
    }

    CompactTopBar {
        id: bar
        objectName: "group-page-top-bar"
        x: 10
        y: root.inDialog ? 10 : 8
        width: parent.width - 20
        title: root.title
        subtitle: root.subtitle
        hasBack: true
        onBack: root.back()
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 28, 640)
            x: (scroller.width - width) / 2
            y: 4
            spacing: 10
        }
    }
}
