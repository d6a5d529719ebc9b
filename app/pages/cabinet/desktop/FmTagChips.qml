pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tag chips under the toolbar: "全部", one chip per cabinet tag, "＋ 标签". A tap sets or
// clears the tag filter; a right click on a tag asks to remove it.
ListView {
    id: root

    required property FileManagerDesktopState fm

    signal addRequested()
    signal removeRequested(string tag)

    objectName: "fm-tag-chips"
    height: 26
    orientation: ListView.Horizontal
    spacing: 6
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: fm.tagChips
    delegate: Rectangle {
        id: chip
        required property var modelData
        objectName: "fm-tag-chip-" + modelData.label
        width: label.implicitWidth + 22
        height: 26
        radius: 13
        color: modelData.selected ? Theme.withOpacity(Theme.palette.primary, 0.12) : Theme.palette.controlFill
        border.width: 1
        border.color: modelData.selected ? Theme.withOpacity(Theme.palette.primary, 0.55) : Theme.palette.hairline
        Text {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: chip.modelData.label
            color: chip.modelData.selected ? Theme.palette.primary : Theme.palette.inkSecondary
            font: Theme.textFont(12, chip.modelData.selected ? 700 : 500)
        }
        TapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (chip.modelData.kind === "add") {
                    if (!mouse || mouse.button === Qt.LeftButton)
                        root.addRequested();
                } else if (mouse && mouse.button === Qt.RightButton) {
                    if (chip.modelData.kind === "tag")
                        root.removeRequested(chip.modelData.label);
                } else {
                    root.fm.tapChip(chip.modelData.label);
                }
            }
        }
    }
}
