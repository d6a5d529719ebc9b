import QtQuick
import Ledra

// The statistics screen: the title "统计" with the dimension tabs over the statistics view,
// scrolling as one. Pushed as the route "/stats", a tap on a task domain also closes the page,
// so that the task tab it switched to comes into view.
AppPageBackground {
    id: root

    property bool pushed: false
    property bool desktop: false
    // Space kept free under the list's end (the phone shell's tab bar floats there).
    property real bottomInset: 0

    objectName: "stats_page"
    safeArea: true

    Flickable {
        id: scroller
        objectName: "stats_scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 40 + root.bottomInset
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 14
            y: 10
            width: scroller.width - 28
            spacing: 12

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, tabs.implicitHeight)

                Text {
                    id: title
                    objectName: "stats_title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "统计"
                    color: Theme.palette.ink
                    font: Theme.textFont(22, 800)
                }
                StatsCapsuleSwitch {
                    id: tabs
                    objectName: "stats_dimension_tabs"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    labels: ["任务"]
                    keys: ["stats_dimension_tab_0"]
                    selectedIndex: 0
                }
            }

            StatsView {
                width: parent.width
                desktop: root.desktop
                onTaskTabShown: {
                    if (root.pushed)
                        Providers.navigator.pop();
                }
            }
        }
    }
}
