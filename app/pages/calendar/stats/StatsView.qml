pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The body of the statistics screen: the active-tasks card, the trend chart, the domain
// cockpit, the metrics card and the activity heat map, 9 apart. Everything comes from
// StatsViewState. A tap on a cockpit card calls the phone's handling unless the view is told
// it stands in the desktop shell.
Column {
    id: root

    property bool desktop: false
    readonly property bool wide: width >= 620
    readonly property StatsViewState stats: statsState
    readonly property var metrics: statsState.metricCells

    // A task domain's card switched the phone shell to its task tab.
    signal taskTabShown()

    spacing: 9

    StatsViewState {
        id: statsState
    }

    // ---- Active tasks ----
    GlassContainer {
        objectName: "stats_active_card"
        width: root.width
        height: activeColumn.implicitHeight + 26
        level: GlassLevel.G2
        radius: 15
        padding: 13

        Column {
            id: activeColumn
            width: parent.width
            spacing: 12
            Text {
                text: "活动任务统计"
                color: Theme.palette.ink
                font: Theme.textFont(14.5, 800)
            }
            StatsMetricCells {
                width: parent.width
                cells: statsState.activeCells
                implicitHeight: 44
            }
        }
    }

    // ---- Trend ----
    TrendChartCard {
        width: root.width
        chart: TrendChartState {
            range: statsState.trendRange
            granularity: statsState.trendGranularity
            series: statsState.trendSeries
            byDay: statsState.byDay
            now: statsState.now
        }
    }

    // ---- Domain cockpit ----
    GlassContainer {
        objectName: "stats_domain_cockpit"
        width: root.width
        height: cockpitColumn.implicitHeight + 26
        level: GlassLevel.G2
        radius: 15
        padding: 13

        Column {
            id: cockpitColumn
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: cockpitTitle.implicitHeight
                Text {
                    id: cockpitTitle
                    text: "分类驾驶舱"
                    color: Theme.palette.ink
                    font: Theme.textFont(14.5, 800)
                }
                Text {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "点卡直达 · 实时"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(9.5, 500)
                }
            }

            Grid {
                id: cockpitGrid
                objectName: "stats_domain_grid"
                readonly property int perRow: root.wide ? 3 : 2
                width: parent.width
                columns: perRow
                spacing: 9

                Repeater {
                    model: statsState.domains
                    delegate: StatsDomainCard {
                        id: domainCard
                        required property string key
                        width: (cockpitGrid.width - (cockpitGrid.perRow - 1) * 9) / cockpitGrid.perRow
                        onTapped: {
                            if (root.desktop)
                                statsState.openDomainOnDesktop(domainCard.key);
                            else if (statsState.openDomain(domainCard.key))
                                root.taskTabShown();
                        }
                    }
                }
            }

            Text {
                width: parent.width
                text: "存量型域（文件柜/知识库）以近 5 周增量条替代完成率环"
                wrapMode: Text.Wrap
                color: Theme.palette.inkTertiary
                font: Theme.textFont(8.5, 500)
            }
        }
    }

    // ---- Metrics ----
    GlassContainer {
        objectName: "stats_metrics_card"
        width: root.width
        height: metricsColumn.implicitHeight + 26
        level: GlassLevel.G2
        radius: 15
        padding: 13

        Column {
            id: metricsColumn
            width: parent.width
            spacing: 10

            StatsMetricCells {
                objectName: "stats_metrics_first_row"
                width: parent.width
                cells: root.wide ? root.metrics : root.metrics.slice(0, 2)
            }
            StatsMetricCells {
                objectName: "stats_metrics_second_row"
                visible: !root.wide
                width: parent.width
                cells: root.wide ? [] : root.metrics.slice(2, 5)
            }
        }
    }

    // ---- Heat map ----
    GlassContainer {
        objectName: "stats_heatmap_card"
        width: root.width
        height: heatColumn.implicitHeight + 26
        level: GlassLevel.G2
        radius: 15
        padding: 13

        Column {
            id: heatColumn
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: granularity.implicitHeight
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "任务活动"
                    color: Theme.palette.ink
                    font: Theme.textFont(14.5, 800)
                }
                StatsCapsuleSwitch {
                    id: granularity
                    objectName: "stats_heatmap_granularity_switch"
                    anchors.right: parent.right
                    labels: statsState.heatmapLabels
                    keys: ["stats_heatmap_granularity_daily", "stats_heatmap_granularity_weekly",
                           "stats_heatmap_granularity_cumulative"]
                    selectedIndex: statsState.heatmapGranularity
                    onSegmentTapped: index => statsState.heatmapGranularity = index
                }
            }

            ActivityHeatmap {
                width: parent.width
                year: statsState.year
                byDay: statsState.byDay
                granularity: statsState.heatmapGranularity
                now: statsState.now
            }

            Item {
                width: parent.width
                height: 14

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "少"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(9, 500)
                    }
                    Repeater {
                        model: [0, 0.25, 0.48, 0.72, 1]
                        delegate: Rectangle {
                            required property real modelData
                            anchors.verticalCenter: parent.verticalCenter
                            width: 9
                            height: 9
                            radius: 2.5
                            border.width: 0.5
                            border.color: Theme.withOpacity("white", Theme.palette.isDark ? 0.10 : 0.45)
                            color: modelData === 0 ? (Theme.palette.isDark ? "#11FFFFFF" : "#0E1C1F26")
                                                   : Theme.withOpacity(Theme.palette.primary, modelData)
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "多"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(9, 500)
                    }
                }
                Text {
                    objectName: "stats_heatmap_year_total"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: statsState.yearTotalText
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(9.5, 600)
                }
            }
        }
    }
}
