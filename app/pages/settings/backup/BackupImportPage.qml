pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The backup import wizard "导入数据": pick an .ombak file, see the preview against the local
// data, choose a strategy (overwrite only after typing "覆盖") and import; then the counts,
// or the error with "重选文件". Shown as a page, or inside the desktop import dialog
// (inDialog), which it closes itself. It cannot be left while importing.
AppPageBackground {
    id: root
    objectName: "backup-import-page"

    property bool inDialog: false
    // The window is wide enough for the desktop shell.
    readonly property bool desktopLayout: (root.Window.window ? root.Window.window.width : root.width) > 420
    // The wizard's state, for the desktop dialog and the tests.
    readonly property BackupImportState importState: wizard

    signal closeRequested()

    function leave() {
        if (!wizard.canLeave)
            return;
        if (root.inDialog)
            root.closeRequested();
        else
            Providers.navigator.pop();
    }
    // Escape on the pushed page leaves as the back arrow does (not while the import runs).
    function requestBack() {
        root.leave();
    }

    BackupImportState {
        id: wizard
        services: BackupScreens.services
    }

    CompactTopBar {
        id: bar
        objectName: "backup-import-top-bar"
        x: 10
        y: 8
        width: parent.width - 20
        title: "导入数据"
        subtitle: "选备份文件 · 预检 · 三种恢复策略"
        hasBack: true
        onBack: root.leave()
    }

    Flickable {
        id: scroller
        objectName: "backup-import-scroll"
        anchors.top: bar.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        width: Math.min(root.width - 28, 560)
        x: (root.width - width) / 2
        clip: true
        contentHeight: content.height + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            spacing: 14
            topPadding: 6

            // ---- idle ----
            GlassContainer {
                objectName: "backup-import-idle"
                visible: wizard.stage === "idle"
                width: parent.width
                height: idleColumn.height + 44
                level: GlassLevel.G2
                radius: 20

                Column {
                    id: idleColumn
                    y: 22
                    width: parent.width - 40
                    x: 20
                    spacing: 14

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 68
                        height: 68
                        radius: 34
                        color: Theme.withOpacity(Theme.palette.primary, 0.12)
                        AppIcon {
                            anchors.centerIn: parent
                            name: "archive"
                            size: 32
                            color: Theme.palette.primary
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "从备份文件恢复数据"
                        color: Theme.palette.ink
                        font: Theme.textFont(17, 800)
                    }
                    // Names the export of the layout in use: the phone's 我的 tab, or the
                    // desktop settings' data page.
                    Text {
                        objectName: "backup-import-hint"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: "备份文件由「" + (root.desktopLayout ? "设置 → 数据管理 → 导出备份文件" : "我的 → 导出数据")
                              + "」生成（.ombak 单文件），\n适合同账号设备之间的数据迁移。"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13, 400)
                        wrapMode: Text.Wrap
                        lineHeight: 1.25
                    }
                    BkButton {
                        objectName: "backup-import-pick"
                        width: parent.width
                        icon: "folder_open"
                        label: "选择备份文件"
                        onTapped: wizard.pickFile()
                    }
                }
            }

            // ---- analyzing ----
            Item {
                visible: wizard.stage === "analyzing"
                width: parent.width
                height: 120
                ReportSpinner {
                    objectName: "backup-import-analyzing"
                    anchors.centerIn: parent
                    size: 26
                }
            }

            // ---- preview ----
            Column {
                objectName: "backup-import-preview"
                visible: wizard.stage === "preview"
                width: parent.width
                spacing: 14

                SettingsCard {
                    width: parent.width
                    Repeater {
                        model: wizard.infoRows
                        BkInfoRow {
                            id: entry1
                            required property var modelData
                            required property int index
                            objectName: "backup-import-info-" + entry1.index
                            width: parent ? parent.width : 0
                            label: entry1.modelData.label
                            value: entry1.modelData.value
                            last: entry1.index === 4
                        }
                    }
                }

                BkNoticeCard {
                    objectName: "backup-import-account-warning"
                    visible: wizard.accountWarning.length > 0
                    width: parent.width
                    icon: "manage_accounts"
                    tone: Theme.palette.warning
                    text: wizard.accountWarning
                }
                BkNoticeCard {
                    objectName: "backup-import-newer-warning"
                    visible: wizard.newerWarning
                    width: parent.width
                    icon: "system_update"
                    tone: Theme.palette.danger
                    text: "备份由更新版本的Ombrel生成（数据版本更高），请先升级 App 再导入。"
                }

                SectionHeader { width: parent.width; title: "数据对照" }
                SettingsCard {
                    width: parent.width
                    Repeater {
                        model: wizard.comparisonRows
                        BkCompareRow {
                            id: entry2
                            required property var modelData
                            required property int index
                            objectName: "backup-import-compare-" + entry2.index
                            width: parent ? parent.width : 0
                            title: entry2.modelData.title
                            line1: entry2.modelData.line1
                            line2: entry2.modelData.line2
                            last: entry2.index === wizard.comparisonRows.length - 1
                        }
                    }
                }

                SectionHeader { width: parent.width; title: "恢复策略" }
                BkStrategyCard {
                    objectName: "backup-strategy-merge"
                    width: parent.width
                    title: "合并"
                    description: "两边数据都保留，重复条目按更新时间取新"
                    badge: "推荐"
                    chosen: wizard.strategy === 0
                    onTapped: wizard.chooseStrategy(0)
                }
                BkStrategyCard {
                    objectName: "backup-strategy-overwrite"
                    width: parent.width
                    title: "覆盖"
                    description: "清空本机现有数据，完全变成备份的样子（不可恢复，本机多出的数据会丢）"
                    danger: true
                    chosen: wizard.strategy === 1
                    onTapped: wizard.chooseStrategy(1)
                }
                BkStrategyCard {
                    objectName: "backup-strategy-skip"
                    width: parent.width
                    title: "跳过"
                    description: "只补本机没有的条目，已有的不动"
                    chosen: wizard.strategy === 2
                    onTapped: wizard.chooseStrategy(2)
                }
                BkNoticeCard {
                    objectName: "backup-import-overwrite-roster"
                    visible: wizard.strategy === 1 && wizard.overwriteRosterNotice.length > 0
                    width: parent.width
                    icon: "event_busy"
                    tone: Theme.palette.warning
                    text: wizard.overwriteRosterNotice
                }
                SettingsTextField {
                    id: confirmField
                    objectName: "backup-import-confirm-field"
                    visible: wizard.strategy === 1
                    width: parent.width
                    hint: "输入「覆盖」确认执行"
                    text: wizard.confirmText
                    onEdited: (text) => wizard.confirmText = text
                    onVisibleChanged: {
                        if (visible)
                            takeFocus();
                    }
                }
                BkButton {
                    objectName: "backup-import-confirm"
                    width: parent.width
                    label: wizard.confirmLabel
                    icon: wizard.strategy === 1 ? "warning" : "download"
                    tone: wizard.strategy === 1 ? Theme.palette.danger : Theme.palette.primary
                    enabled: wizard.confirmEnabled
                    onTapped: wizard.startImport()
                }
            }

            // ---- done ----
            Column {
                objectName: "backup-import-done"
                visible: wizard.stage === "done"
                width: parent.width
                spacing: 14

                Row {
                    spacing: 8
                    AppIcon { name: "check_circle"; size: 20; color: Theme.palette.success; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: "导入完成"; color: Theme.palette.ink; font: Theme.textFont(16, 800); anchors.verticalCenter: parent.verticalCenter }
                }
                SettingsCard {
                    width: parent.width
                    Repeater {
                        model: wizard.doneRows
                        BkInfoRow {
                            id: entry3
                            required property var modelData
                            required property int index
                            objectName: "backup-import-done-" + entry3.index
                            width: parent ? parent.width : 0
                            label: entry3.modelData.label
                            value: entry3.modelData.value
                            last: entry3.index === wizard.doneRows.length - 1
                        }
                    }
                }
                BkNoticeCard {
                    objectName: "backup-import-skipped"
                    visible: wizard.skippedNotice.length > 0
                    width: parent.width
                    icon: "report_problem"
                    tone: Theme.palette.warning
                    text: wizard.skippedNotice
                    detail: wizard.skippedDetail
                }
                BkButton {
                    id: finishButton
                    objectName: "backup-import-finish"
                    width: parent.width
                    label: "完成"
                    icon: "done"
                    onTapped: root.leave()
                }
                // The counts may be taller than the window leaves: the button that ends the
                // wizard is brought into view whole.
                KeepInView {
                    target: finishButton
                    active: wizard.stage === "done"
                }
            }

            // ---- error ----
            Column {
                objectName: "backup-import-error"
                visible: wizard.stage === "error"
                width: parent.width
                spacing: 14

                BkNoticeCard {
                    objectName: "backup-import-error-card"
                    width: parent.width
                    icon: "error_outline"
                    tone: Theme.palette.danger
                    text: wizard.errorText.length > 0 ? wizard.errorText : "导入失败"
                }
                BkButton {
                    objectName: "backup-import-repick"
                    width: parent.width
                    outlined: true
                    label: "重选文件"
                    icon: "refresh"
                    onTapped: wizard.reset()
                }
            }
        }
    }

    // ---- applying: a layer over the whole page ----
    Rectangle {
        objectName: "backup-import-applying"
        visible: wizard.stage === "applying"
        anchors.fill: parent
        color: Theme.withOpacity(Theme.palette.isDark ? "black" : "white", 0.55)
        MouseArea { anchors.fill: parent }
        Column {
            anchors.centerIn: parent
            spacing: 12
            ReportSpinner { anchors.horizontalCenter: parent.horizontalCenter; size: 30 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "正在导入…"
                color: Theme.palette.ink
                font: Theme.textFont(14, 700)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: wizard.progressText.length > 0
                textFormat: Text.PlainText
                text: wizard.progressText
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
            }
        }
    }
}
