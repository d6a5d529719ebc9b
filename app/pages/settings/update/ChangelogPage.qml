import QtQuick
import Ledra

// The route "/changelog": the version history, newest first, one card per release in a
// centred column at most 640 wide; the top bar closes the page.
AppPageBackground {
    id: root
    objectName: "changelog-page"

    CompactTopBar {
        id: bar
        x: 10
        y: 8
        width: parent.width - 20
        title: "版本更新记录"
        subtitle: "历代版本变更"
        hasClose: true
        onClose: Providers.navigator.pop()
    }

    ListView {
        id: list
        objectName: "changelog_list"
        anchors.top: bar.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        width: Math.min(root.width - 28, 640)
        x: (root.width - width) / 2
        clip: true
        spacing: 12
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        topMargin: 4
        bottomMargin: 24
        model: ChangelogModel {}
        delegate: VersionCard {
            required property string header
            required property int build
            required property string date
            required property var items
            required property bool latest
            width: ListView.view ? ListView.view.width : 0
            objectName: "changelog_card_" + build
            headerLine: header
            buildNumber: build
            dateLine: date
            lines: items
            isLatest: latest
        }
    }
}
