import QtQuick
import Ledra

// The route "/settings": the top bar "设置" with a back button and the settings hub under
// it, scrolling as one list. Embedded (the desktop shell's settings section) it leaves the
// top bar out; the shell then passes its own flags (no sign-out pill, the recycle-bin and
// import rows).
AppPageBackground {
    id: root
    objectName: "settings-page"

    property bool embedded: false
    property bool showLogout: true
    property bool showRecycleBin: false
    property bool showImport: false

    CompactTopBar {
        id: bar
        visible: !root.embedded
        x: 10
        y: 8
        width: parent.width - 20
        height: root.embedded ? 0 : implicitHeight
        title: "设置"
        subtitle: "账号 · 数据 · 通用 · 版本"
        hasBack: true
        onBack: Providers.navigator.pop()
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.topMargin: root.embedded ? 8 : 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: hub.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        SettingsHub {
            id: hub
            objectName: "settings-hub"
            width: Math.min(scroller.width - 28, 640)
            x: (scroller.width - width) / 2
            y: 6
            showLogout: root.showLogout
            showRecycleBin: root.showRecycleBin
            showImport: root.showImport
        }
    }
}
