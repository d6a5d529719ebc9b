import QtQuick
import Ledra

// The trend chart card and the activity heatmap on one page, for the screenshots and the
// click tests: each with fixture activity and without any.
Item {
    id: gallery

    property TrendChartState dailyChart: null
    property TrendChartState monthChart: null
    property TrendChartState weeklyChart: null
    property TrendChartState emptyChart: null
    property activityDays activity
    property activityDays noActivity
    property date now: new Date()
    property int heatmapGranularity: 0

    readonly property real panelWidth: width >= 420 ? Math.min(420, (width - 16 * 2 - 14 * 2) / 3) : width - 32

    AppPageBackground {
        anchors.fill: parent

        Flow {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            TrendChartCard { objectName: "dailyCard"; width: gallery.panelWidth; chart: gallery.dailyChart }
            TrendChartCard { objectName: "monthCard"; width: gallery.panelWidth; chart: gallery.monthChart }
            TrendChartCard { objectName: "weeklyCard"; width: gallery.panelWidth; chart: gallery.weeklyChart }
            TrendChartCard { objectName: "emptyCard"; width: gallery.panelWidth; chart: gallery.emptyChart }

            GlassContainer {
                objectName: "heatmapCard"
                level: GlassLevel.G2
                radius: 15
                padding: 13
                topSheen: true
                width: gallery.width >= 420 ? 2 * gallery.panelWidth + 14 : gallery.panelWidth

                Column {
                    width: parent.width
                    spacing: 10

                    Text { text: "年度活跃度"; color: Theme.palette.ink; font: Theme.textFont(14.5, 800) }

                    ActivityHeatmap {
                        objectName: "activityHeatmap"
                        width: parent.width
                        year: 2026
                        byDay: gallery.activity
                        granularity: gallery.heatmapGranularity
                        now: gallery.now
                    }
                }
            }

            GlassContainer {
                objectName: "emptyHeatmapCard"
                level: GlassLevel.G2
                radius: 15
                padding: 13
                topSheen: true
                width: gallery.panelWidth

                ActivityHeatmap {
                    objectName: "emptyHeatmap"
                    width: parent.width
                    year: 2026
                    byDay: gallery.noActivity
                    now: gallery.now
                }
            }
        }
    }
}
