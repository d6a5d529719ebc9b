pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "筛选条件" of the desktop layout, as a dialog over a faint dark-blue barrier: the category
// options and the status options, each with the number of tasks it would leave; a tap
// applies it at once and the list behind follows. "清除筛选" shows while a category or a
// status is chosen. The close mark, Escape and a press on the barrier close the dialog
// (closed()); the press goes on to what lies beneath, unless it is on the funnel or the chips
// that open the panel.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    // The controls that open the panel: a press on one of them while it is open closes it.
    property var toggles: []
    property Item opener: null

    signal closed()

    function close() {
        root.closed();
        root.destroy();
    }

    z: 900

    // A window layer: it takes the focus, and Escape closes it as its close mark does.
    Component.onCompleted: WindowLayers.open(root, root.opener)

    DesktopFilterPanelState {
        id: panelState
    }

    Rectangle {
        objectName: "desktop-filter-barrier"
        anchors.fill: parent
        color: Qt.rgba(0.05, 0.09, 0.2, 0.22)
        DismissBarrier {
            toggles: root.toggles
            onDismissed: root.close()
        }
    }

    component Option: Rectangle {
        id: option
        property string label
        property int count: 0
        property bool selected: false
        signal chosen()
        width: optionRow.implicitWidth + 24
        height: 32
        radius: 16
        color: selected ? Theme.withOpacity(Theme.palette.primary, Theme.dark ? 0.22 : 0.12)
             : optionArea.containsMouse ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0.06, 0.09, 0.16, 0.06))
             : (Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0.06, 0.09, 0.16, 0.035))
        border.width: 1
        border.color: selected ? Theme.withOpacity(Theme.palette.primary, 0.4)
                    : (Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.9))
        Row {
            id: optionRow
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: option.label
                color: option.selected ? Theme.palette.primary : Theme.palette.inkSecondary
                font: Theme.textFont(12.5, option.selected ? 700 : 500)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: String(option.count)
                color: option.selected ? Theme.palette.primary : Theme.palette.inkTertiary
                font: Theme.textFont(11, 600)
            }
        }
        TapArea {
            id: optionArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: option.chosen()
        }
    }

    component GroupLabel: Text {
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 700, 1)
    }

    Rectangle {
        id: panel
        objectName: "desktop-filter-panel"
        anchors.centerIn: parent
        width: Math.min(380, root.width - 48)
        height: content.implicitHeight + 40
        radius: 16
        color: Theme.colorScheme.surface
        border.width: 1
        border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0.06, 0.09, 0.16, 0.08)

        SoftShadow {
            anchors.fill: parent
            z: -1
            radius: parent.radius
            shadow: Theme.palette.shadowRaised
        }

        // Taps on the panel do not reach the barrier.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12

            Item {
                width: parent.width
                height: 26
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "筛选条件"
                    color: Theme.palette.ink
                    font: Theme.textFont(15, 800)
                }
                Rectangle {
                    objectName: "desktop-filter-panel-close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    radius: 13
                    color: closeArea.containsMouse ? Theme.palette.faintFill : "transparent"
                    AppIcon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 17
                        color: Theme.palette.inkSecondary
                    }
                    TapArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.close()
                    }
                }
            }

            GroupLabel { text: "类目" }
            Flow {
                objectName: "desktop-filter-cats"
                width: parent.width
                spacing: 8
                Repeater {
                    model: panelState.categoryOptions
                    Option {
                        required property var modelData
                        required property int index
                        objectName: "desktop-filter-cat-" + index
                        label: modelData.label
                        count: modelData.count
                        selected: modelData.selected
                        onChosen: panelState.chooseCategory(index)
                    }
                }
            }

            GroupLabel { text: "完成情况" }
            Flow {
                objectName: "desktop-filter-status"
                width: parent.width
                spacing: 8
                Repeater {
                    model: panelState.statusOptions
                    Option {
                        required property var modelData
                        required property int index
                        objectName: "desktop-filter-status-" + index
                        label: modelData.label
                        count: modelData.count
                        selected: modelData.selected
                        onChosen: panelState.chooseStatus(index)
                    }
                }
            }

            Item {
                visible: panelState.canClear
                width: parent.width
                height: 28
                Text {
                    objectName: "desktop-filter-clear"
                    anchors.centerIn: parent
                    text: "清除筛选"
                    color: Theme.palette.primary
                    font: Theme.textFont(13, 700)
                    TapArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        cursorShape: Qt.PointingHandCursor
                        onClicked: panelState.clearFilters()
                    }
                }
            }
        }
    }
}
