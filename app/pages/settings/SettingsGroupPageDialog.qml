import QtQuick
import Ledra

// A settings group page framed as a centred dialog on a wide window: at most 620 wide, at
// least 420 and at most 0.86 of the window high, with rounded corners. A tap outside, Escape
// or the page's back button closes it. Made over the window by SettingsHub, whose going
// closes it too. A page opened from it (the profile editor, the recycle bin) hides it until
// the user comes back (WindowLayers).
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property url pageUrl
    property var pageProperties: ({})
    property GroupPageScaffold page: null
    property Item opener: null

    function close() {
        root.destroy();
    }

    z: 950

    Component.onCompleted: {
        if (root.pageUrl.toString().length === 0)
            return;
        const component = Qt.createComponent(root.pageUrl);
        const properties = Object.assign({ inDialog: true }, root.pageProperties);
        root.page = component.createObject(clip, properties) as GroupPageScaffold;
        if (root.page) {
            root.page.anchors.fill = clip;
            root.page.closeRequested.connect(root.close);
        } else {
            console.warn(component.errorString());
        }
        WindowLayers.open(root, root.opener);
    }

    // Signing out (or deleting the account) replaces every page: the dialog goes with them.
    Connections {
        target: Providers.navigator
        function onReplaceAllRequested() {
            root.close();
        }
    }

    Rectangle {
        objectName: "settings-page-dialog-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.42)
        DismissBarrier {
            onDismissed: root.close()
        }
    }

    SoftShadow {
        anchors.fill: clip
        radius: 26
        shadow: Theme.palette.shadowRaised
    }

    Rectangle {
        id: clip
        objectName: "settings-page-dialog-clip"
        width: Math.min(620, root.width - 48)
        height: Math.max(Math.min(420, root.height * 0.86),
                         Math.min(root.page ? root.page.contentHeight : 420, root.height * 0.86))
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        radius: 26
        color: "transparent"
        clip: true

        // Taps on the page do not reach the barrier.
        MouseArea {
            anchors.fill: parent
        }
    }
}
