pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One hint of the guest guide: icon, text, "跳过", the step marks and the next button. Slides
// down into place when it appears. The guide under it takes the rest of the card's pointer
// input, its swipe included.
GlassContainer {
    id: root

    property int step: 0
    property string icon
    property string text
    property string nextLabel
    // How far the card is drawn above its place while it slides in (0 once in place): what
    // lies under the card follows it.
    readonly property real slideOffset: shift.y

    signal nextTapped()
    signal skipTapped()

    objectName: "guest-guide-card-" + root.step
    level: GlassLevel.G3
    radius: 26
    padding: 16
    implicitHeight: body.implicitHeight + 32

    // A new card for every step: the step change replays the entry.
    onStepChanged: entry.restart()
    Component.onCompleted: entry.restart()

    transform: Translate { id: shift; y: 0 }
    NumberAnimation {
        id: entry
        target: shift
        property: "y"
        from: -192
        to: 0
        duration: 250
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.22, 0.9, 0.32, 1.0, 1, 1]
    }

    Column {
        id: body
        width: parent.width
        spacing: 14

        Item {
            width: parent.width
            height: 30
            Rectangle {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                width: 30; height: 30; radius: 9
                color: Theme.withOpacity(Theme.palette.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: root.icon; size: 18; color: Theme.palette.primary }
            }
            Text {
                objectName: "guest-guide-text"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: badge.right
                anchors.leftMargin: 10
                anchors.right: skip.left
                anchors.rightMargin: 8
                textFormat: Text.PlainText
                text: root.text
                color: Theme.palette.ink
                font: Theme.textFont(14, 700)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: skip
                objectName: "guest-guide-skip"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 4
                text: "跳过"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12.5, 600)
                TapArea { anchors.fill: parent; onClicked: root.skipTapped() }
            }
        }

        Item {
            width: parent.width
            height: 34
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Repeater {
                    model: 3
                    Rectangle {
                        id: mark
                        required property int index
                        anchors.verticalCenter: parent.verticalCenter
                        width: mark.index === root.step ? 12 : 5
                        height: 5
                        radius: 2.5
                        color: mark.index === root.step ? Theme.palette.primary : Theme.withOpacity(Theme.palette.muted, 0.3)
                    }
                }
            }
            Rectangle {
                objectName: "guest-guide-next"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: nextText.implicitWidth + 28
                height: 34
                radius: 17
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.accentGradientStart("blue") }
                    GradientStop { position: 1; color: Theme.accentGradientEnd("blue") }
                }
                Text {
                    id: nextText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.nextLabel
                    color: "white"
                    font: Theme.textFont(13, 700)
                }
                TapArea { anchors.fill: parent; onClicked: root.nextTapped() }
            }
        }
    }
}
