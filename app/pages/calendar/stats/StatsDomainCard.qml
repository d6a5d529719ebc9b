import QtQuick
import Ledra

// One card of the domain cockpit: icon, title and the "在办" capsule; the done ring (a task
// domain) or the weekly bars (a stock domain) beside the total and its sub-line; the latest
// item under a hairline. The whole card is tappable.
GlassContainer {
    id: root

    // The "card" of a row of StatsViewState.domains.
    required property var card
    readonly property color tone: card.color ?? Theme.palette.primary

    objectName: "stats_domain_" + (card.key ?? "")
    level: GlassLevel.G2
    radius: 14
    padding: 11
    tappable: true
    implicitHeight: content.implicitHeight + 22

    Column {
        id: content
        width: root.width - 22
        spacing: 8

        Item {
            width: parent.width
            height: 26

            Rectangle {
                id: iconTile
                width: 26
                height: 26
                radius: 8
                color: Theme.withOpacity(root.tone, Theme.palette.isDark ? 0.16 : 0.10)
                AppIcon {
                    anchors.centerIn: parent
                    name: root.card.icon ?? ""
                    size: 14
                    color: root.tone
                }
            }
            Text {
                anchors.left: iconTile.right
                anchors.leftMargin: 7
                anchors.right: badge.visible ? badge.left : parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.card.title ?? ""
                elide: Text.ElideRight
                color: Theme.palette.ink
                font: Theme.textFont(12.5, 800)
            }
            Rectangle {
                id: badge
                objectName: "stats_domain_badge_" + (root.card.key ?? "")
                visible: (root.card.badgeText ?? "").length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 4
                radius: height / 2
                color: Theme.withOpacity(Theme.palette.primary, 0.10)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.card.badgeText ?? ""
                    color: Theme.palette.primary
                    font: Theme.textFont(8.5, 700)
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(46, figures.implicitHeight)

            Item {
                id: gauge
                width: 46
                height: parent.height

                StatsDoneRing {
                    visible: root.card.isTask ?? false
                    anchors.bottom: parent.bottom
                    rate: root.card.rate ?? 0
                    ringColor: root.tone
                    percentText: root.card.percentText ?? "0%"
                }
                StatsMiniBars {
                    visible: !(root.card.isTask ?? false)
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    heights: root.card.bars ?? []
                }
            }

            Column {
                id: figures
                anchors.left: gauge.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 1

                Row {
                    spacing: 4
                    Text {
                        id: total
                        objectName: "stats_domain_total_" + (root.card.key ?? "")
                        textFormat: Text.PlainText
                        text: String(root.card.total ?? 0)
                        color: Theme.palette.ink
                        font: Theme.textFont(21, 800, -0.5)
                    }
                    Text {
                        anchors.baseline: total.baseline
                        textFormat: Text.PlainText
                        text: root.card.unitLine ?? ""
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(9, 600)
                    }
                }
                Text {
                    objectName: "stats_domain_sub_" + (root.card.key ?? "")
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.card.subLine ?? ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(9, 500)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.palette.hairline
        }

        Item {
            width: parent.width
            height: footer.implicitHeight

            Text {
                id: footer
                objectName: "stats_domain_latest_" + (root.card.key ?? "")
                text: "最近 · "
                color: Theme.palette.inkTertiary
                font: Theme.textFont(9, 500)
            }
            Text {
                id: footerDate
                anchors.left: footer.right
                anchors.baseline: footer.baseline
                textFormat: Text.PlainText
                text: root.card.latestDate ?? ""
                color: Theme.palette.inkTertiary
                font: Theme.textFont(9, 600)
            }
            Text {
                objectName: "stats_domain_latest_title_" + (root.card.key ?? "")
                anchors.left: footerDate.right
                anchors.right: chevron.left
                anchors.rightMargin: 4
                anchors.baseline: footer.baseline
                textFormat: Text.PlainText
                text: root.card.latestTitle ?? ""
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.palette.inkTertiary
                font: Theme.textFont(9, 500)
            }
            AppIcon {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: footer.verticalCenter
                name: "chevron_right"
                size: 12
                color: Theme.palette.inkTertiary
            }
        }
    }
}
