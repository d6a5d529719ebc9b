import QtQuick
import Ledra

// The card "新增与完成趋势": tasks created and completed over the last 7 or 30 days, as daily
// bars or weekly lines, with the switches and legend chips that change the app-wide trend
// choices. Everything it shows comes from `chart`.
GlassContainer {
    id: root

    property TrendChartState chart: TrendChartState {}

    objectName: "trend_chart_card"
    level: GlassLevel.G2
    radius: 15
    padding: 13
    topSheen: true
    implicitHeight: column.implicitHeight + 26

    Binding {
        target: root.chart
        property: "availableWidth"
        value: column.width
    }

    Column {
        id: column
        width: root.width - 26
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, granularitySwitch.implicitHeight)

            Text {
                id: title
                anchors.left: parent.left
                anchors.right: granularitySwitch.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "新增与完成趋势"
                elide: Text.ElideRight
                color: Theme.palette.ink
                font: Theme.textFont(14.5, 800)
            }

            TrendCapsuleSwitch {
                id: granularitySwitch
                objectName: "trend_granularity_switch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                keyPrefix: "trend_gran"
                labels: root.chart.granularityLabels
                selectedIndex: root.chart.granularityIndex
                onChanged: index => root.chart.selectGranularity(index)
            }
        }

        Item {
            width: parent.width
            height: Math.max(addedChip.implicitHeight, rangeSwitch.implicitHeight)

            TrendLegendChip {
                id: addedChip
                objectName: "trend_legend_added"
                anchors.verticalCenter: parent.verticalCenter
                label: "新增"
                chipColor: Theme.palette.primary
                selected: root.chart.addedVisible
                onTapped: root.chart.toggleAdded()
            }

            TrendLegendChip {
                objectName: "trend_legend_completed"
                anchors.left: addedChip.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                label: "完成"
                chipColor: Theme.palette.success
                selected: root.chart.completedVisible
                onTapped: root.chart.toggleCompleted()
            }

            TrendCapsuleSwitch {
                id: rangeSwitch
                objectName: "trend_range_switch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                keyPrefix: "trend_range"
                labels: root.chart.rangeLabels
                selectedIndex: root.chart.rangeIndex
                onChanged: index => root.chart.selectRange(index)
            }
        }

        // A new body (first display, or after the empty state or the other chart) is made
        // afresh, so that the bars grow in whenever they appear.
        Loader {
            id: body

            readonly property int kind: root.chart.bodyKind

            function reload() {
                source = "";
                if (kind === TrendChartState.Empty)
                    setSource("TrendEmptyState.qml", { dashStarts: root.chart.emptyDashStarts });
                else
                    setSource("TrendChartBody.qml", { chart: root.chart });
            }

            width: parent.width
            height: 180
            onKindChanged: reload()
            Component.onCompleted: reload()

            Connections {
                target: root
                function onChartChanged() { body.reload(); }
            }
        }
    }
}
