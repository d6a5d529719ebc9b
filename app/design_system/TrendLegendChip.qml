import QtQuick
import Ledra

// A series' chip in the trend chart's legend: in the series' colour while shown, faded
// while hidden. A tap anywhere on it reports tapped().
Rectangle {
    id: root

    property string label
    property color chipColor: Theme.palette.primary
    property bool selected: true

    signal tapped()

    implicitWidth: content.implicitWidth + 18
    implicitHeight: content.implicitHeight + 8
    radius: height / 2
    opacity: selected ? 1 : 0.42
    color: selected ? Theme.withOpacity(chipColor, 0.12)
                    : Theme.dark ? Qt.color("#141C212C") : Theme.withOpacity("white", 0.55)
    border.width: 1
    border.color: selected ? Theme.withOpacity(chipColor, 0.45) : Theme.palette.hairline

    Behavior on opacity {
        NumberAnimation { duration: Theme.shortMillis }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4

        Rectangle {
            objectName: "legendDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: root.selected ? root.chipColor : Theme.palette.inkTertiary
        }

        Text {
            objectName: "legendLabel"
            textFormat: Text.PlainText
            text: root.label
            color: root.selected ? root.chipColor : Theme.palette.inkSecondary
            font: Theme.textFont(10.5, 700)
        }
    }

    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
