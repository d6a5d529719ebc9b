pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The AI polish flow over the window: the guide while no service is configured (leading to
// the settings dialog), the choice of scope, and the polish sheet with its phases. The
// editor starts it with WeeklyViewState.openPolish(flow).
Item {
    id: root

    readonly property PolishFlowState flow: flowState

    anchors.fill: parent
    z: 1000

    PolishFlowState {
        id: flowState
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    // Guide.
    ReportModal {
        objectName: "polish-guide"
        visible: flowState.stage === PolishFlowState.Guide
        maxWidth: 420
        onScrimTapped: flowState.close()

        Row {
            spacing: 8
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "auto_awesome"; size: 20; color: Theme.palette.primary }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "AI 润色尚未开通"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
        }
        Text {
            width: parent.width
            text: "润色由你自己配置的模型服务完成：需要一个 OpenAI 格式兼容的 API 地址、Key 和模型名（DeepSeek、通义千问、OpenAI、Ollama 均可）。配置只存本机，Ombrel不代管、不收费。"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12.5, 400)
            wrapMode: Text.Wrap
            lineHeight: 1.3
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            WeeklyPillButton {
                objectName: "polish-guide-later"
                label: "以后再说"
                onTapped: flowState.close()
            }
            WeeklyPillButton {
                objectName: "polish-guide-configure"
                label: "去配置模型"
                primary: true
                onTapped: {
                    flowState.close();
                    settings.open();
                }
            }
        }
    }

    // Scope choice.
    ReportModal {
        objectName: "polish-scope-sheet"
        visible: flowState.stage === PolishFlowState.Scope
        sheet: true
        maxWidth: 520
        maxHeightFraction: 0.8
        onScrimTapped: flowState.close()

        Text {
            text: "AI 润色 · 选择范围"
            color: Theme.palette.ink
            font: Theme.textFont(16, 800)
        }
        Text {
            width: parent.width
            text: "润色只改表达、不改事实；采用前逐段对照确认。"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
            wrapMode: Text.Wrap
        }
        Column {
            width: parent.width
            spacing: 6
            Repeater {
                model: flowState.stage === PolishFlowState.Scope ? flowState.tiles : []
                Rectangle {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: modelData.key
                    width: parent.width
                    height: 54
                    radius: 12
                    opacity: modelData.enabled ? 1 : 0.45
                    color: tileArea.pressed ? Theme.palette.faintFill : Theme.palette.controlFill
                    Rectangle {
                        id: tileIcon
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32; height: 32; radius: 9
                        color: Theme.withOpacity(Theme.palette.primary, 0.12)
                        AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: 17; color: Theme.palette.primary }
                    }
                    Column {
                        anchors.left: tileIcon.right
                        anchors.leftMargin: 10
                        anchors.right: chevron.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: tile.modelData.title
                            color: Theme.palette.ink
                            font: Theme.textFont(13, 700)
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: tile.modelData.subtitle
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(11, 500)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    AppIcon {
                        id: chevron
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 18
                        color: Theme.palette.inkTertiary
                    }
                    TapArea {
                        id: tileArea
                        anchors.fill: parent
                        enabled: tile.modelData.enabled
                        onClicked: flowState.chooseTile(tile.index)
                    }
                }
            }
        }
    }

    // Polish sheet.
    ReportModal {
        objectName: "polish-sheet"
        visible: flowState.stage === PolishFlowState.Sheet
        sheet: true
        maxWidth: 560
        maxHeightFraction: 0.88

        Item {
            width: parent.width
            height: 26
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "auto_fix_high"; size: 18; color: Theme.palette.primary }
                Text {
                    objectName: "polish-sheet-title"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: flowState.title
                    color: Theme.palette.ink
                    font: Theme.textFont(15, 800)
                }
            }
            AppIcon {
                objectName: "polish-sheet-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "close"
                size: 18
                color: Theme.palette.inkSecondary
                TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: flowState.close() }
            }
        }

        // Loading.
        Row {
            objectName: "polish-loading"
            visible: flowState.phase === PolishFlowState.Loading
            spacing: 10
            ReportSpinner { anchors.verticalCenter: parent.verticalCenter; size: 20 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "模型润色中，长文可能要等一会儿…"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12.5, 500)
            }
        }

        // Error.
        Rectangle {
            objectName: "polish-error"
            visible: flowState.phase === PolishFlowState.Error
            width: parent.width
            height: errorColumn.implicitHeight + 20
            radius: 12
            color: Theme.withOpacity(Theme.palette.danger, 0.1)
            border.width: 1
            border.color: Theme.withOpacity(Theme.palette.danger, 0.35)
            Column {
                id: errorColumn
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 4
                Text {
                    objectName: "polish-error-title"
                    text: "润色失败"
                    color: Theme.palette.danger
                    font: Theme.textFont(13, 800)
                }
                Text {
                    objectName: "polish-error-message"
                    visible: flowState.errorMessage.length > 0
                    width: parent.width
                    textFormat: Text.PlainText
                    text: flowState.errorMessage
                    color: Theme.palette.danger
                    font: Theme.textFont(12, 500)
                    wrapMode: Text.Wrap
                }
            }
        }

        // Comparison.
        Text {
            visible: flowState.phase === PolishFlowState.Compare
            width: parent.width
            text: "逐段核对，点「采用」才会替换原稿；关闭即保持原稿不动。"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
            wrapMode: Text.Wrap
        }
        Column {
            objectName: "polish-compare-list"
            visible: flowState.phase === PolishFlowState.Compare
            width: parent.width
            spacing: 8
            Repeater {
                model: flowState.phase === PolishFlowState.Compare ? flowState.compareRows : []
                PolishCompareCard {
                    required property var modelData
                    required property int index
                    objectName: "polish-compare-" + index
                    width: parent.width
                    kindLabel: modelData.kindLabel
                    before: modelData.before
                    after: modelData.after
                }
            }
        }

        Row {
            visible: flowState.phase !== PolishFlowState.Loading
            anchors.right: parent.right
            spacing: 8
            WeeklyPillButton {
                objectName: "polish-discard"
                label: "放弃"
                onTapped: flowState.close()
            }
            WeeklyPillButton {
                objectName: "polish-retry"
                label: flowState.phase === PolishFlowState.Error ? "重试" : "重新润色"
                primary: flowState.phase === PolishFlowState.Error
                onTapped: flowState.run()
            }
            WeeklyPillButton {
                objectName: "polish-adopt"
                visible: flowState.phase === PolishFlowState.Compare
                label: "采用"
                primary: true
                onTapped: flowState.adopt()
            }
        }
    }

    LlmConfigDialog { id: settings }
}
