pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ledra

// The files that were offered to the program and not taken in, all of them, each with its
// reason: "N 个文件未接收", a list that scrolls when it is long, and "知道了", which empties
// it. Shows over the whole window while the list is not empty; new refusals join the list
// while it shows. A tap outside does not close it; Escape does, as "知道了".
Item {
    id: root
    objectName: "refused-files-layer"

    anchors.fill: parent
    visible: refused.count > 0

    RefusedFilesState {
        id: refused
    }

    // A window layer while shown: it takes the focus and Escape closes it as "知道了" does.
    onVisibleChanged: if (visible) WindowLayers.open(root)
    function requestClose() { refused.dismiss(); }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent; onWheel: wheel => wheel.accepted = true }
    }

    GlassContainer {
        id: card
        objectName: "refused-files-dialog"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 440)
        level: GlassLevel.G3
        radius: 20
        padding: 18

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 12

            Row {
                spacing: 10
                Rectangle {
                    width: 30; height: 30; radius: 9
                    color: Theme.withOpacity(Theme.colorScheme.error, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "error_outline"; size: 18; color: Theme.colorScheme.error }
                }
                Text {
                    objectName: "refused-files-title"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: refused.title
                    color: Theme.palette.ink
                    font: Theme.textFont(16, 800)
                }
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "这些文件没有放进待分配，原因写在每个文件下面："
                color: Theme.palette.inkSecondary
                font: Theme.textFont(13, 500)
                wrapMode: Text.Wrap
            }
            ListView {
                id: list
                objectName: "refused-files-list"
                width: parent.width
                height: Math.min(contentHeight, Math.max(120, root.height * 0.5))
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: refused
                spacing: 8
                // Always there while the list is longer than the dialog, so that it shows there is more.
                ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

                delegate: Column {
                    id: row
                    required property int index
                    required property string name
                    required property string reason
                    objectName: "refused-file-" + row.index
                    width: ListView.view.width - 12
                    spacing: 2
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: row.name
                        color: Theme.palette.ink
                        font: Theme.textFont(13, 600)
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: row.reason
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(12, 500)
                        wrapMode: Text.Wrap
                    }
                }
            }
            Rectangle {
                objectName: "refused-files-ok"
                anchors.right: parent.right
                width: okText.implicitWidth + 28; height: 34; radius: 17
                color: Theme.palette.primary
                Text { id: okText; anchors.centerIn: parent; text: "知道了"; color: "white"; font: Theme.textFont(13, 700) }
                TapArea { anchors.fill: parent; onClicked: refused.dismiss() }
            }
        }
    }
}
