pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The actions of one stage tab (its long press): "重命名阶段", and "删除阶段" while the task has
// at least two stages. The chosen action comes as chosen("rename") or chosen("delete"); a
// tap beside the sheet chooses nothing.
SheetFrame {
    id: root

    property string stageName
    property bool canDelete: false

    signal chosen(string action)

    objectName: "stage-actions-sheet"
    maxWidth: 320

    Column {
        width: parent.width
        spacing: 4

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.stageName
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 700)
            elide: Text.ElideRight
            bottomPadding: 4
        }

        Repeater {
            model: [
                { action: "rename", label: "重命名阶段", icon: "edit" },
                { action: "delete", label: "删除阶段", icon: "delete_outline" }
            ]

            Rectangle {
                id: row

                required property var modelData
                readonly property bool usable: row.modelData.action !== "delete" || root.canDelete
                readonly property color tint: !row.usable ? Theme.palette.inkTertiary
                                            : row.modelData.action === "delete" ? Theme.palette.danger : Theme.palette.ink

                objectName: "stage-action-" + row.modelData.action
                width: parent.width
                height: 44
                radius: 12
                color: rowArea.pressed && row.usable ? Theme.palette.faintFill : "transparent"

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    spacing: 10
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon
                        size: 18
                        color: row.tint
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: row.modelData.label
                        color: row.tint
                        font: Theme.textFont(14, 600)
                    }
                }
                TapArea {
                    id: rowArea
                    anchors.fill: parent
                    enabled: row.usable
                    onClicked: {
                        root.chosen(row.modelData.action);
                        root.close();
                    }
                }
            }
        }
    }
}
