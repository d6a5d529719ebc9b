import QtQuick
import Ledra

// One calendar year of task activity: a square per day, a column per week (Monday on top),
// coloured by the day's, the week's or the year-to-date activity. Hovering or tapping a
// square shows its tooltip. Scrolls sideways when narrower than the year, and on first
// display (and for a new year or new data) to the current week.
Item {
    id: root

    property int year: new Date().getFullYear()
    property activityDays byDay
    // A HeatmapGranularity by position: daily, weekly, cumulative.
    property int granularity: 0
    property date now: new Date()

    readonly property HeatmapCanvas canvas: canvas

    implicitWidth: canvas.implicitWidth
    implicitHeight: 127

    function scrollToToday() {
        if (!root.visible || scroll.width <= 0 || !canvas.autoScrollPending)
            return;
        scroll.contentX = canvas.takeAutoScroll(scroll.width);
    }

    onWidthChanged: scrollToToday()
    onVisibleChanged: scrollToToday()
    Component.onCompleted: scrollToToday()

    Connections {
        target: canvas
        function onAutoScrollPendingChanged() { root.scrollToToday(); }
    }

    // Clips sideways only: the tooltip may reach above and below the grid.
    Item {
        anchors.fill: parent
        anchors.topMargin: -60
        anchors.bottomMargin: -60
        clip: true
        z: 1

        Flickable {
            id: scroll
            objectName: "activity_heatmap_scroll"
            y: 60
            width: parent.width
            height: 127
            contentWidth: canvas.width
            contentHeight: 127
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width

            HeatmapCanvas {
                id: canvas
                objectName: "activity_heatmap_canvas"
                width: implicitWidth
                height: 127
                year: root.year
                byDay: root.byDay
                granularity: root.granularity
                now: root.now
                palette: Theme.palette
            }

            ChartTooltip {
                objectName: "activity_heatmap_tooltip"
                visible: canvas.hasSelection
                width: 178
                height: tooltipColumn.implicitHeight + 14
                radius: 9
                // Kept inside the visible part of a grid scrolled sideways.
                x: Math.max(scroll.contentX, Math.min(canvas.tooltipLeft, scroll.contentX + scroll.width - width))
                y: canvas.tooltipBelow ? canvas.tooltipEdge : canvas.tooltipEdge - height

                SoftShadow {
                    anchors.fill: parent
                    z: -1
                    radius: 9
                    shadow: canvas.tooltipShadow
                }

                Column {
                    id: tooltipColumn
                    x: 10
                    y: 7
                    width: parent.width - 20
                    spacing: 2

                    Text {
                        objectName: "activity_heatmap_tooltip_title"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: canvas.tooltipTitle
                        elide: Text.ElideRight
                        color: "white"
                        font: Theme.textFont(10, 700)
                    }

                    Text {
                        objectName: "activity_heatmap_tooltip_detail"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: canvas.tooltipDetail
                        elide: Text.ElideRight
                        color: Theme.withOpacity("white", 0.82)
                        font: Theme.textFont(10, 600)
                    }
                }
            }
        }
    }
}
