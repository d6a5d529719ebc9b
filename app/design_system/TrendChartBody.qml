import QtQuick
import Ledra

// The trend chart's bars or lines with their tooltip. The bars grow in when this is made.
Item {
    id: root

    property TrendChartState chart

    objectName: chart && chart.bodyKind === TrendChartState.Lines ? "trend_weekly_line_chart" : "trend_daily_bar_chart"

    TrendPlot {
        id: plot
        objectName: "trend_plot"
        anchors.fill: parent
        chart: root.chart
        palette: Theme.palette

        NumberAnimation on grow {
            from: 0
            to: 1
            duration: 250
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.motionCurve
        }
    }

    ChartTooltip {
        objectName: "trend_tooltip"
        visible: plot.hoverIndex >= 0
        width: tooltipText.implicitWidth + 2 * horizontalPadding
        height: tooltipText.implicitHeight + 2 * verticalPadding
        x: Math.max(0, Math.min(root.width - width, plot.tooltipAnchor.x - width / 2))
        y: Math.max(0, plot.tooltipAnchor.y - height)

        Text {
            id: tooltipText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, 120)
            textFormat: Text.PlainText
            text: plot.tooltipText
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.4
            wrapMode: Text.Wrap
            color: "white"
            font: Theme.textFont(9.5, 700)
        }
    }
}
