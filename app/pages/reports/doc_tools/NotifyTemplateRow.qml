import QtQuick
import Ledra

// One notify template: its name and unit count, the 套用 pill, edit and delete icons, and the
// first units.
Rectangle {
    id: root

    required property int index
    required property string name
    required property string countText
    required property string summary

    signal applyTapped(int row)
    signal editTapped(int row)
    signal removeTapped(int row)

    objectName: "notify-template-row-" + index
    height: 64
    radius: 12
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Row {
        x: 12
        y: 12
        width: actions.x - x - 8
        spacing: 8
        clip: true
        Text {
            id: nameText
            width: Math.min(implicitWidth, parent.width - countLabel.implicitWidth - 8)
            textFormat: Text.PlainText
            text: root.name
            color: Theme.palette.ink
            font: Theme.textFont(14, 700)
            elide: Text.ElideRight
        }
        Text {
            id: countLabel
            objectName: "notify-template-count-" + root.index
            anchors.baseline: nameText.baseline
            textFormat: Text.PlainText
            text: root.countText
            color: Theme.palette.primary
            font: Theme.textFont(11.5, 600)
        }
    }
    Text {
        objectName: "notify-template-summary-" + root.index
        x: 12
        y: 38
        width: root.width - 24
        textFormat: Text.PlainText
        text: root.summary
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 500)
        elide: Text.ElideRight
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        spacing: 4
        Rectangle {
            objectName: "notify-template-apply-" + root.index
            width: applyText.implicitWidth + 20; height: 26; radius: 13
            color: Theme.palette.primary
            Text { id: applyText; anchors.centerIn: parent; text: "套用"; color: "white"; font: Theme.textFont(12, 700) }
            TapArea { anchors.fill: parent; onClicked: root.applyTapped(root.index) }
        }
        Item {
            objectName: "notify-template-edit-" + root.index
            width: 26; height: 26
            AppIcon { anchors.centerIn: parent; name: "edit"; size: 17; color: Theme.palette.inkSecondary }
            TapArea { anchors.fill: parent; onClicked: root.editTapped(root.index) }
        }
        Item {
            objectName: "notify-template-delete-" + root.index
            width: 26; height: 26
            AppIcon { anchors.centerIn: parent; name: "delete_outline"; size: 17; color: Theme.palette.danger }
            TapArea { anchors.fill: parent; onClicked: root.removeTapped(root.index) }
        }
    }
}
