import QtQuick
import Ledra

// One document template: name and category, the 生成 pill, edit and delete icons, and the
// first line of its body.
Rectangle {
    id: root

    required property int index
    required property string name
    required property string category
    required property string summary
    required property bool red

    signal generateTapped(int row)
    signal editTapped(int row)
    signal removeTapped(int row)

    objectName: "doc-template-card-" + index
    height: 70
    radius: 14
    color: Theme.palette.glass2Fill
    border.width: 1
    border.color: red ? Theme.withOpacity(Theme.palette.danger, 0.35) : Theme.palette.hairline

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Text {
        id: heading
        x: 14
        y: 14
        width: actions.x - x - 8
        textFormat: Text.StyledText
        text: "<b>" + root.name.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>&nbsp;&nbsp;<font color='"
              + (root.red ? Theme.palette.danger : Theme.palette.primary) + "' size='2'>"
              + root.category.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</font>"
        color: Theme.palette.ink
        font: Theme.textFont(14.5, 500)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        x: 14
        y: heading.y + heading.height + 6
        width: root.width - 28
        textFormat: Text.PlainText
        text: root.summary
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 500)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        spacing: 6
        Rectangle {
            objectName: "doc-template-generate-" + root.index
            width: genText.implicitWidth + 20; height: 26; radius: 13
            color: Theme.withOpacity(Theme.palette.primary, 0.12)
            Text { id: genText; anchors.centerIn: parent; text: "生成"; color: Theme.palette.primary; font: Theme.textFont(12, 700) }
            TapArea { anchors.fill: parent; onClicked: root.generateTapped(root.index) }
        }
        Item {
            objectName: "doc-template-edit-" + root.index
            width: 26; height: 26
            AppIcon { anchors.centerIn: parent; name: "edit"; size: 17; color: Theme.palette.inkSecondary }
            TapArea { anchors.fill: parent; onClicked: root.editTapped(root.index) }
        }
        Item {
            objectName: "doc-template-delete-" + root.index
            width: 26; height: 26
            AppIcon { anchors.centerIn: parent; name: "delete_outline"; size: 17; color: Theme.palette.danger }
            TapArea { anchors.fill: parent; onClicked: root.removeTapped(root.index) }
        }
    }
}
