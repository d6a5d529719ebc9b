import QtQuick
import Ledra

// The settings section that summarises the keyword rules and opens their sheet
// (openRequested; the page calls TaskSheets.showCategoryRules). Give it TaskSheets.services.
Column {
    id: root

    property TaskSheetServices services

    signal openRequested()

    spacing: 4

    CategoryRulesSheetState { id: rules; services: root.services }

    SectionHeader { width: root.width; title: "分类规则" }

    GlassContainer {
        level: GlassLevel.G2
        radius: 15
        padding: 12
        width: root.width
        tappable: true
        onTapped: root.openRequested()

        Item {
            objectName: "cat-rules-row"
            width: root.width - 24
            height: 28
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "rule"
                    size: 18
                    color: rules.summaryTone === "none" ? Theme.palette.muted
                         : rules.summaryTone === "off" ? Theme.palette.warning : Theme.palette.success
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "自动分类规则"; color: Theme.palette.ink; font: Theme.textFont(13.5, 600) }
            }
            Text {
                objectName: "cat-rules-summary"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: rules.loaded
                textFormat: Text.PlainText
                text: rules.summary
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
            }
        }
    }
}
