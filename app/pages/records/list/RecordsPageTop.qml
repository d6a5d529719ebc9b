pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The top of the records tab: the title "记录", the subtitle of the mode, the row of the
// mode segment ("任务" / "文件") and the "录音" button, and the record modules' entries, each
// opening that module's record list as a page.
Column {
    id: root

    readonly property alias pageState: pageState

    // The recording sheet without a module record: what it records goes to this device's
    // file library only.
    function openRecordSheet() {
        RecordSheets.showRecordSheet(root);
    }

    spacing: 4
    topPadding: 6
    bottomPadding: 2

    RecordsPageState { id: pageState }

    Text {
        objectName: "records_title"
        text: "记录"
        color: Theme.palette.ink
        font: Theme.textFont(24, 800)
    }
    Text {
        objectName: "records-subtitle"
        width: parent.width
        textFormat: Text.PlainText
        text: pageState.subtitle
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 500)
        elide: Text.ElideRight
    }

    Item {
        width: parent.width
        height: 10
    }

    Item {
        width: parent.width
        height: 38

        Rectangle {
            id: segment
            objectName: "records-mode-segment"
            anchors.left: parent.left
            anchors.right: recordButton.left
            anchors.rightMargin: 10
            height: parent.height
            radius: height / 2
            color: Theme.palette.controlFill
            border.width: 1
            border.color: Theme.palette.hairline

            Row {
                anchors.fill: parent
                anchors.margins: 3
                Repeater {
                    model: [{ mode: "tasks", label: "任务" }, { mode: "files", label: "文件" }]
                    Rectangle {
                        id: half
                        required property var modelData
                        readonly property bool selected: pageState.mode === modelData.mode
                        objectName: "records-seg-" + modelData.mode
                        width: (segment.width - 6) / 2
                        height: segment.height - 6
                        radius: height / 2
                        color: selected ? Theme.palette.primary : "transparent"
                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: half.modelData.label
                            color: half.selected ? "white" : Theme.palette.inkSecondary
                            font: Theme.textFont(13.5, half.selected ? 700 : 500)
                        }
                        TapArea {
                            anchors.fill: parent
                            onClicked: pageState.setMode(half.modelData.mode)
                        }
                    }
                }
            }
        }

        GlassContainer {
            id: recordButton
            objectName: "records-record-btn"
            anchors.right: parent.right
            width: recordRow.implicitWidth + 26
            height: parent.height
            level: GlassLevel.G2
            radius: height / 2
            tappable: true
            onTapped: root.openRecordSheet()
            Row {
                id: recordRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "mic"; size: 17; color: Theme.palette.danger }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "录音"; color: Theme.palette.ink; font: Theme.textFont(13, 600) }
            }
        }
    }
    Text {
        objectName: "records-modules-caption"
        topPadding: 8
        text: "专项台账 · 每类事项的登记簿"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11.5, 600)
    }

    // Six equal pills, one per record module, all in sight at the narrowest width.
    Row {
        id: moduleRow
        objectName: "records-modules"
        width: parent.width
        height: 32
        spacing: 5
        Repeater {
            model: pageState.modules
            GlassContainer {
                id: entry
                required property var modelData
                objectName: "records-module-" + modelData.module
                width: (moduleRow.width - (pageState.modules.length - 1) * moduleRow.spacing) / pageState.modules.length
                height: 32
                level: GlassLevel.G2
                radius: 16
                tappable: true
                onTapped: pageState.openModule(entry.modelData.module)
                Accessible.name: entry.modelData.title
                Accessible.role: Accessible.Button
                Row {
                    anchors.centerIn: parent
                    spacing: 3
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: entry.modelData.icon; size: 15; color: entry.modelData.color }
                    Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: entry.modelData.label; color: Theme.palette.ink; font: Theme.textFont(12.5, 600) }
                }
            }
        }
    }
}
