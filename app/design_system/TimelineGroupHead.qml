import QtQuick
import QtQuick.Layouts
import Ledra

// The head line of a timeline group: a coloured dot, the title, the count pill and a trailing
// line; the done group's head adds "收起"/"展开" with a chevron, and a tap on it, or up to 12
// above or below it, emits toggle().
Item {
    id: root

    property string bucket: "later"
    property string title
    property int count: 0
    property bool isFirst: false
    property bool expanded: true
    property bool collapsible: false
    // True only while a tap here asks for the fold: the chevron turns over time for that
    // fold, and at once when the head is given another group's values (a reused list line).
    property bool folding: false
    readonly property timelineHeadLook look: Theme.timelineHeads[bucket]

    signal toggle()

    objectName: "tl-head-" + bucket
    implicitWidth: 300
    implicitHeight: (isFirst ? 2 : 6) + 22 + 2

    RowLayout {
        id: line
        x: 2
        y: root.isFirst ? 2 : 6
        width: parent.width - 4
        height: 22
        spacing: 7

        Rectangle {
            width: 7
            height: 7
            radius: 2
            color: root.look.dot
        }

        Text {
            objectName: "tl-title-" + root.bucket
            textFormat: Text.PlainText
            text: root.title
            color: root.look.title
            font: Theme.textFont(12, 700, 1)
        }

        Item {
            objectName: "tl-count-" + root.bucket
            implicitWidth: pill.width
            implicitHeight: pill.height
            property alias text: countText.text

            SoftShadow {
                anchors.fill: pill
                visible: root.look.pillGlows
                radius: pill.radius
                shadow: root.look.pillGlow
            }
            Rectangle {
                anchors.fill: pill
                anchors.margins: -0.5
                visible: root.look.pillGlows
                radius: height / 2
                color: root.look.pillGlowSpread
            }
            Rectangle {
                id: pill
                objectName: "tl-count-pill-" + root.bucket
                width: countText.implicitWidth + 16
                height: countText.implicitHeight
                radius: height / 2
                color: root.look.pillFill
                border.width: 1
                border.color: root.look.pillBorder

                Text {
                    id: countText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.count
                    color: root.look.pillText
                    font: Theme.figureFont(root.look.pillTextSize, 800)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: root.look.pillTextSize * 1.5
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: root.look.lineHeight

            SoftShadow {
                anchors.fill: trailing
                visible: root.look.lineGlows
                radius: 2
                shadow: root.look.lineGlow
            }
            Rectangle {
                id: trailing
                objectName: "tl-line-" + root.bucket
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: root.look.lineHeight
                radius: 2
                color: root.look.line
            }
        }

        Row {
            visible: root.collapsible
            spacing: 2

            Text {
                objectName: "tl-toggle-" + root.bucket
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.expanded ? "收起" : "展开"
                color: root.look.toggle
                font: Theme.textFont(10.5, 600)
            }
            AppIcon {
                objectName: "tl-chevron-" + root.bucket
                anchors.verticalCenter: parent.verticalCenter
                name: "expand_more"
                size: 12
                color: root.look.toggle
                rotation: root.expanded ? 0 : -90

                Behavior on rotation {
                    enabled: root.folding
                    NumberAnimation { duration: Theme.shortMillis }
                }
            }
        }
    }

    TapArea {
        objectName: "tl-toggle-area-" + root.bucket
        visible: root.collapsible
        enabled: root.collapsible
        x: 0
        y: line.y - 12
        width: parent.width
        height: line.height + 24
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.folding = true;
            root.toggle();
            root.folding = false;
        }
    }
}
