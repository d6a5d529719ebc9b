import QtQuick
import Ledra

// The dark box of the charts' tooltips, the same in both themes.
Rectangle {
    property real horizontalPadding: 8
    property real verticalPadding: 6

    radius: 8
    color: Theme.dark ? Qt.color("#E61E2430") : Qt.color("#F21C1F26")
}
