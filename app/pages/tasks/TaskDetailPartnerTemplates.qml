pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The notify templates to apply to the partners card: one row per template with its unit
// count; a tap applies it and closes. A tap outside closes.
Item {
    id: root

    property var templates: []

    signal applied(string templateId)

    objectName: "partners-template-sheet"
    z: 4000

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)
        MouseArea { anchors.fill: parent; onClicked: root.destroy() }
    }

    GlassContainer {
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 360)
        level: GlassLevel.G1
        blur: false
        radius: 20
        padding: 16

        Column {
            width: parent.width
            spacing: 8

            Text {
                text: "通知模板"
                color: Theme.palette.ink
                font: Theme.textFont(15, 800)
            }
            Text {
                visible: root.templates.length === 0
                width: parent.width
                wrapMode: Text.Wrap
                text: "暂无通知模板"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12.5, 500)
            }
            Repeater {
                model: root.templates

                Rectangle {
                    id: entry
                    required property var modelData
                    objectName: "partners-template-" + entry.modelData.id
                    width: parent.width
                    height: 40
                    radius: 12
                    color: Theme.palette.controlFill

                    Text {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 90
                        elide: Text.ElideRight
                        text: entry.modelData.name
                        color: Theme.palette.ink
                        font: Theme.textFont(13, 600)
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.count + " 家"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(11.5, 500)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            const id = entry.modelData.id;
                            root.destroy();
                            root.applied(id);
                        }
                    }
                }
            }
        }
    }
}
