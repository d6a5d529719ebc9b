pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The input stage of the weekly report: the range, the categories with their counts, the
// template, the material preview and the button that generates the draft.
Column {
    id: root

    property WeeklyViewState view

    signal pickStartRequested()
    signal pickEndRequested()
    signal templateRequested()

    spacing: 12

    // Range card.
    WeeklyCard {
        width: parent.width
        Item {
            width: parent.width
            height: 20
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "时间范围"
                color: Theme.palette.ink
                font: Theme.textFont(13, 800)
            }
            Text {
                objectName: "weekly-this-week"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "本周"
                color: Theme.palette.primary
                font: Theme.textFont(12.5, 700)
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.view.resetToThisWeek()
                }
            }
        }
        Item {
            width: parent.width
            height: 54
            WeeklyDateButton {
                objectName: "weekly-start-btn"
                width: (parent.width - 34) / 2
                caption: "开始"
                dateText: root.view ? root.view.startLabel : ""
                onTapped: root.pickStartRequested()
            }
            AppIcon {
                anchors.centerIn: parent
                name: "arrow_forward"
                size: 16
                color: Theme.palette.inkTertiary
            }
            WeeklyDateButton {
                objectName: "weekly-end-btn"
                anchors.right: parent.right
                width: (parent.width - 34) / 2
                caption: "结束"
                dateText: root.view ? root.view.endLabel : ""
                onTapped: root.pickEndRequested()
            }
        }
    }

    // Category card.
    WeeklyCard {
        width: parent.width
        Item {
            width: parent.width
            height: 22
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "素材类目"
                    color: Theme.palette.ink
                    font: Theme.textFont(13, 800)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: badge.implicitWidth + 12
                    height: 18
                    radius: 9
                    color: Theme.withOpacity(Theme.palette.primary, 0.12)
                    Text {
                        id: badge
                        objectName: "weekly-cat-badge"
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.view ? root.view.selectionBadge : ""
                        color: Theme.palette.primary
                        font: Theme.textFont(10.5, 700)
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Text {
                    objectName: "weekly-material-count"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.view ? root.view.materialText : ""
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(11.5, 600)
                }
                Text {
                    objectName: "weekly-select-all"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "全选"
                    color: Theme.palette.primary
                    font: Theme.textFont(12.5, 700)
                    TapArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        onClicked: root.view.selectAll()
                    }
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.view ? root.view.chips : []
                WeeklyCatChip {
                    required property var modelData
                    objectName: "weekly-cat-chip-" + modelData.name
                    name: modelData.name
                    count: modelData.count
                    selected: modelData.selected
                    onTapped: root.view.toggleCategory(modelData.name)
                }
            }
        }
    }

    // Template card.
    WeeklyCard {
        width: parent.width
        Item {
            width: parent.width
            height: 40
            Rectangle {
                id: templateIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 36; height: 36; radius: 10
                color: Theme.withOpacity(Theme.palette.primary, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: "description"
                    size: 19
                    color: Theme.palette.primary
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                x: templateIcon.width + 10
                width: parent.width - x - templateButton.width - 10
                spacing: 2
                Text {
                    objectName: "weekly-template-name"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.view ? root.view.templateName : ""
                    color: Theme.palette.ink
                    font: Theme.textFont(13.5, 700)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "weekly-template-caption"
                    textFormat: Text.PlainText
                    text: root.view ? root.view.templateCaption : ""
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(10.5, 500)
                }
            }
            WeeklyPillButton {
                id: templateButton
                objectName: "weekly-template-btn"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: "模板设置"
                icon: "tune"
                fontSize: 12
                onTapped: root.templateRequested()
            }
        }
    }

    // Material preview.
    Text {
        objectName: "weekly-preview-heading"
        visible: previewRepeater.count > 0
        x: 6
        text: "素材预览"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12, 800)
    }
    WeeklyCard {
        objectName: "weekly-preview"
        visible: previewRepeater.count > 0
        width: parent.width
        Column {
            width: parent.width
            Repeater {
                id: previewRepeater
                model: root.view ? root.view.preview : []
                Item {
                    id: previewRow
                    required property var modelData
                    required property int index
                    objectName: "weekly-preview-row-" + modelData.name
                    width: parent.width
                    height: 34
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7; height: 7; radius: 3.5
                        color: Theme.palette.primary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        textFormat: Text.PlainText
                        text: previewRow.modelData.name
                        color: Theme.palette.ink
                        font: Theme.textFont(13, 600)
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: previewRow.modelData.count + " 条"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(12.5, 600)
                    }
                    Rectangle {
                        visible: previewRow.index < previewRepeater.count - 1
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.palette.hairline
                    }
                }
            }
        }
    }

    // Generate.
    Rectangle {
        objectName: "weekly-generate-btn"
        width: parent.width
        height: 48
        radius: 24
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.palette.accentGradientStart }
            GradientStop { position: 1; color: Theme.palette.accentGradientEnd }
        }
        scale: generateArea.pressed ? 0.98 : 1
        Behavior on scale { NumberAnimation { duration: 120 } }
        Row {
            anchors.centerIn: parent
            spacing: 7
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "auto_awesome"; size: 18; color: "white" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "生成周报草稿"
                color: "white"
                font: Theme.textFont(15, 800)
            }
        }
        TapArea {
            id: generateArea
            anchors.fill: parent
            onClicked: root.view.generate()
        }
    }
}
