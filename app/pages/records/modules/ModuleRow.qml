import QtQuick
import Ledra

// One record of a module list: a dot in the module colour, the title and the summary line,
// the badge "示例" on a guest's demo record, the date (MM-dd HH:mm) and a chevron.
// tapped(recordId) on a tap anywhere on the row.
Rectangle {
    id: root

    required property int index
    required property real recordId
    required property string title
    required property string summary
    required property string dateText
    required property bool demo
    property color moduleColor: Theme.palette.primary

    signal tapped(real recordId)

    objectName: "module-row-" + recordId
    height: summary.length > 0 ? 62 : 50
    radius: 12
    color: area.pressed ? Theme.palette.faintFill : Theme.palette.glass2Fill
    border.width: 1
    border.color: Theme.palette.hairline

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Rectangle {
        id: dot
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 9; height: 9; radius: 4.5
        color: root.moduleColor
    }
    Column {
        x: dot.x + dot.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: trailing.x - x - 10
        spacing: 3
        Text {
            objectName: "module-row-title"
            width: parent.width
            textFormat: Text.PlainText
            text: root.title
            color: Theme.palette.ink
            font: Theme.textFont(14, 650)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "module-row-summary"
            visible: root.summary.length > 0
            width: parent.width
            textFormat: Text.PlainText
            text: root.summary
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Rectangle {
            objectName: "module-demo-badge"
            visible: root.demo
            anchors.verticalCenter: parent.verticalCenter
            width: demoText.implicitWidth + 10; height: 18; radius: 9
            color: Theme.withOpacity(Theme.palette.warning, 0.16)
            Text { id: demoText; anchors.centerIn: parent; text: "示例"; color: Theme.palette.warning; font: Theme.textFont(10, 700) }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.dateText
            color: Theme.palette.inkSecondary
            font: Theme.figureFont(11.5, 500)
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 16
            color: Theme.palette.inkTertiary
        }
    }
    TapArea { id: area; anchors.fill: parent; onClicked: root.tapped(root.recordId) }
}
