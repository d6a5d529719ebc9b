pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The bottom sheet that asks what kind of record a quick entry makes: a schedule record
// or a duty record. A tap outside dismisses it.
Item {
    id: root

    // A window layer while shown: it takes the focus and Escape closes it as a tap outside does.
    onVisibleChanged: if (visible) WindowLayers.open(root)
    Component.onCompleted: if (visible) WindowLayers.open(root)
    function requestClose() { root.visible = false; }

    property string heading
    property string dayKey

    signal chosen(string module, string dayKey)

    function open(key, text) {
        dayKey = key;
        heading = text;
        visible = true;
    }

    anchors.fill: parent
    visible: false
    z: 900

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.visible = false }
    }

    GlassContainer {
        objectName: "cal-quick-add-sheet"
        level: GlassLevel.G3
        radius: 20
        width: Math.min(root.width - 24, 420)
        height: sheetColumn.implicitHeight + 32
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        MouseArea { anchors.fill: parent }

        Column {
            id: sheetColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10
            Text {
                textFormat: Text.PlainText
                text: root.heading
                color: Theme.palette.ink
                font: Theme.textFont(15, 800)
            }
            Repeater {
                model: [
                    { key: "schedule", icon: "event", tone: "#5856D6", title: "录行程", line: "人员/时间/地点，跨端同步" },
                    { key: "duty", icon: "shield", tone: "#AF52DE", title: "录值班", line: "带班人/时间，仅本机记录" }
                ]
                Rectangle {
                    id: option
                    required property var modelData
                    objectName: "cal-quick-add-" + modelData.key
                    width: sheetColumn.width
                    height: 56
                    radius: 14
                    color: Theme.withOpacity(option.modelData.tone, 0.08)
                    Rectangle {
                        id: badge
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 11
                        color: Theme.withOpacity(option.modelData.tone, 0.16)
                        AppIcon {
                            anchors.centerIn: parent
                            name: option.modelData.icon
                            size: 20
                            color: option.modelData.tone
                        }
                    }
                    Column {
                        anchors.left: badge.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            textFormat: Text.PlainText
                            text: option.modelData.title
                            color: Theme.palette.ink
                            font: Theme.textFont(13.5, 700)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: option.modelData.line
                            color: Theme.palette.muted
                            font: Theme.textFont(10.5, 500)
                        }
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: {
                            root.visible = false;
                            root.chosen(option.modelData.key, root.dayKey);
                        }
                    }
                }
            }
        }
    }
}
