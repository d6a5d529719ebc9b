import QtQuick
import Ledra

// The dialog "改名": a field filled with the current name; "保存" hands back the text as typed.
Item {
    id: root

    property string memberId

    signal saved(string memberId, string text)

    function open(id: string, name: string) {
        memberId = id;
        field.text = name;
        visible = true;
        field.takeFocus();
    }
    function close() { visible = false; }
    // A window layer while shown: it holds the focus and Escape closes it.
    onVisibleChanged: if (visible) WindowLayers.open(root)

    anchors.fill: parent
    visible: false
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.4)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        objectName: "duty-rename-dialog"
        level: GlassLevel.G3
        radius: 18
        width: Math.min(root.width - 48, 340)
        height: column.implicitHeight + 36
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 14
            Text {
                text: "改名"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            FormTextField {
                id: field
                objectName: "duty-rename-input"
                width: parent.width
                onAccepted: saveButton.tapped()
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                Rectangle {
                    objectName: "duty-rename-cancel"
                    width: 72
                    height: 34
                    radius: 10
                    color: Theme.palette.controlFill
                    Text {
                        anchors.centerIn: parent
                        text: "取消"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13, 600)
                    }
                    TapArea { anchors.fill: parent; onClicked: root.visible = false }
                }
                DutySaveButton {
                    id: saveButton
                    objectName: "duty-rename-save"
                    width: 72
                    height: 34
                    onTapped: {
                        root.visible = false;
                        root.saved(root.memberId, field.text);
                    }
                }
            }
        }
    }
}
