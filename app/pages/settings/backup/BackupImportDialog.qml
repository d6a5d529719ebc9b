import QtQuick
import Ledra

// The import wizard in a dialog over the window: a barrier that does not close it, the page
// with round corners (radius 20), at most 560 wide and 720 high. Shown as a window layer by
// BackupScreens.showImportDialog: it holds the focus, Escape leaves it as ‹ does (not while
// the import runs), and it closes when the item that opened it goes.
Item {
    id: root
    objectName: "backup-import-dialog"
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property Item opener: null

    function close() {
        root.destroy();
    }
    function requestClose() {
        wizardPage.leave();
    }

    z: 950

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.42)
        // Takes the clicks and the hover of what lies beneath.
        MouseArea { anchors.fill: parent; hoverEnabled: true }
    }

    SoftShadow {
        anchors.fill: frame
        radius: 20
        shadow: Theme.palette.shadowRaised
    }

    // The dialog paints the page gradient itself, with round corners; the page inside it
    // paints no background of its own.
    Rectangle {
        id: frame
        // 60 from the sides and 48 from the top and bottom on a desktop window; a narrow one
        // keeps a small margin instead.
        width: Math.min(root.width - (root.width >= 700 ? 120 : 24), 560)
        height: Math.min(root.height - (root.height >= 600 ? 96 : 24), 720)
        anchors.centerIn: parent
        radius: 20
        border.width: 1
        border.color: Theme.palette.hairline
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.palette.pageGradient.first }
            GradientStop { position: Theme.palette.pageGradient.middleStop; color: Theme.palette.pageGradient.middle }
            GradientStop { position: 1; color: Theme.palette.pageGradient.last }
        }

        AppPageBackgroundScope {
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 8

            BackupImportPage {
                id: wizardPage
                anchors.fill: parent
                inDialog: true
                onCloseRequested: root.close()
            }
        }
    }
}
