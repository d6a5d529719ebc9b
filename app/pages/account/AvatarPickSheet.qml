import QtQuick
import Ledra

// The avatar source sheet at the bottom of the window: "拍照" (where a camera is present) and
// "从文件选择" start the change from the calling screen, "取消" or a tap outside closes it
// with nothing chosen.
Item {
    id: root
    objectName: "avatar-pick-sheet"

    // The screen that asked for the change.
    property Item from

    function close() { root.destroy(); }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    component SheetRow: Item {
        id: row
        property string icon
        property string label
        signal tapped()
        width: parent ? parent.width : 0
        height: 52
        Row {
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: row.icon; size: 20; color: Theme.palette.ink }
            Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: row.label; color: Theme.palette.ink; font: Theme.textFont(15, 600) }
        }
        TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.tapped() }
    }

    GlassContainer {
        level: GlassLevel.G3
        radius: 22
        width: Math.min(root.width - 24, 480)
        height: rows.height + 16
        x: (root.width - width) / 2
        y: root.height - height - 12
        MouseArea { anchors.fill: parent; z: -1 }
        Column {
            id: rows
            y: 8
            width: parent.width
            SheetRow {
                objectName: "avatar-pick-camera"
                visible: AccountScreens.cameraPresent()
                height: visible ? 52 : 0
                icon: "photo_camera"
                label: "拍照"
                onTapped: {
                    const screen = root.from;
                    root.close();
                    AccountScreens.runAvatarChange(screen, "camera");
                }
            }
            Rectangle { visible: AccountScreens.cameraPresent(); x: 18; width: parent.width - 36; height: 1; color: Theme.palette.hairline }
            SheetRow {
                objectName: "avatar-pick-gallery"
                icon: "photo"
                label: "从文件选择"
                onTapped: {
                    const screen = root.from;
                    root.close();
                    AccountScreens.runAvatarChange(screen, "gallery");
                }
            }
            Rectangle { x: 18; width: parent.width - 36; height: 1; color: Theme.palette.hairline }
            SheetRow {
                objectName: "avatar-pick-cancel"
                icon: "close"
                label: "取消"
                onTapped: root.close()
            }
        }
    }
}
