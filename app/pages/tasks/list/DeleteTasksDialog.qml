import QtQuick
import Ledra

// The confirmation before tasks go to the recycle bin. "删除" answers yes (confirmed);
// "取消" and any other way of closing answer no; a tap outside it goes no further.
SheetFrame {
    id: root

    property int count: 1

    signal confirmed()

    modal: true
    maxWidth: 340
    narrowMaxWidth: 340
    cardRadius: 20

    Column {
        width: parent.width
        spacing: 12

        Text {
            text: "删除任务"
            color: Theme.palette.ink
            font: Theme.textFont(17, 800)
        }
        Text {
            objectName: "batch-delete-text"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.count > 1 ? "删除后进入回收站，30 天内可恢复。确定删除选中的 " + root.count + " 项任务？"
                                 : "删除后进入回收站，30 天内可恢复。确定删除这项任务？"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(14, 500)
        }
        Row {
            anchors.right: parent.right
            spacing: 10

            Rectangle {
                objectName: "batch-delete-cancel"
                width: 76
                height: 36
                radius: 18
                color: Theme.palette.controlFill
                Text {
                    anchors.centerIn: parent
                    text: "取消"
                    color: Theme.palette.ink
                    font: Theme.textFont(14, 600)
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: {
                        root.dismissed();
                        root.close();
                    }
                }
            }
            Rectangle {
                objectName: "batch-delete-ok"
                width: 76
                height: 36
                radius: 18
                color: Theme.palette.danger
                Text {
                    anchors.centerIn: parent
                    text: "删除"
                    color: "white"
                    font: Theme.textFont(14, 700)
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: {
                        root.confirmed();
                        root.close();
                    }
                }
            }
        }
    }
}
