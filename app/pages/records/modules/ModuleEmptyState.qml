import QtQuick
import Ledra

// The empty module list under the module's icon: while searching "没有匹配的记录" and a hint,
// otherwise "还没有记录", a hint and the button that creates the first record.
Column {
    id: root

    property ModuleListState list

    signal createRequested()

    objectName: "module-empty"
    spacing: 8

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: root.list ? root.list.moduleIcon : ""
        size: 44
        color: Theme.palette.inkTertiary
    }
    Text {
        objectName: "module-empty-title"
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        text: root.list ? root.list.emptyTitle : ""
        color: Theme.palette.ink
        font: Theme.textFont(15, 700)
    }
    Text {
        objectName: "module-empty-hint"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: root.list ? root.list.emptyHint : ""
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 500)
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 6 }
    Rectangle {
        objectName: "module-empty-create"
        visible: root.list !== null && !root.list.searching
        anchors.horizontalCenter: parent.horizontalCenter
        width: createText.implicitWidth + 36
        height: 38
        radius: 19
        readonly property color tone: root.list ? root.list.moduleColor : Theme.palette.primary
        color: Theme.withOpacity(tone, createArea.pressed ? 0.22 : 0.14)
        border.width: 1
        border.color: Theme.withOpacity(tone, 0.4)
        Text {
            id: createText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.list ? root.list.createLabel : ""
            color: parent.tone
            font: Theme.textFont(13.5, 700)
        }
        TapArea { id: createArea; anchors.fill: parent; onClicked: root.createRequested() }
    }
}
