pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// A labelled horizontal row of coloured number cards that works as a wheel: the current card
// sits at the leading edge; a drag or a tap on a card moves it, and each change of the
// current card is reported as moved(index).
Item {
    id: root

    property string label
    property int count: 24
    property int currentIndex: 0
    property int hueBase: 190
    property int hueStep: 14
    // Card i shows i * labelStep as two digits.
    property int labelStep: 1
    property color accent
    property color wheelFill

    signal moved(int index)

    readonly property boxShadow labelShadow: Theme.boxShadow(Theme.withOpacity("black", 0.22), 0, 2, 6)

    function cardLabel(i: int): string { const v = i * labelStep; return (v < 10 ? "0" : "") + v; }

    implicitHeight: 22 + 96
    implicitWidth: 300

    Text {
        id: caption
        textFormat: Text.PlainText
        text: root.label
        color: Theme.palette.ink
        font: Theme.textFont(13, 700)
    }
    // The current card's label, cross-fading over 150 ms when it changes.
    SwitchText {
        anchors.right: parent.right
        anchors.verticalCenter: caption.verticalCenter
        textName: "v" + root.currentIndex
        text: root.cardLabel(root.currentIndex)
        color: root.accent
        font: Theme.figureFont(12, 700)
        duration: 150
    }

    Rectangle {
        anchors.fill: wheel
        radius: 20
        color: root.wheelFill
    }

    ListView {
        id: wheel
        objectName: "ccp-wheel-" + root.label
        anchors.top: caption.bottom
        anchors.topMargin: 6
        width: parent.width
        height: 96
        orientation: ListView.Horizontal
        model: root.count
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: 78
        highlightMoveDuration: 300
        currentIndex: root.currentIndex
        onCurrentIndexChanged: if (currentIndex !== root.currentIndex) root.moved(currentIndex)

        delegate: Item {
            id: slot
            required property int index
            readonly property real distance: Math.abs(slot.x - wheel.contentX) / 78
            readonly property bool selected: slot.distance < 0.5
            readonly property int hue: ((root.hueBase + root.hueStep * slot.index) % 360 + 360) % 360
            width: 78
            height: 96
            objectName: "ccp-card-" + root.label + "-" + slot.index

            // The card, its glow and its label scale and fade together.
            Item {
                anchors.centerIn: parent
                width: 64; height: 80
                scale: Math.max(0.55, 1 - 0.13 * slot.distance)
                opacity: Math.max(0, 1 - 0.04 * slot.distance * slot.distance)

                // The nearest card glows in its own colour; the others cast a small shadow.
                SoftShadow {
                    objectName: slot.selected ? "ccp-card-glow" : ""
                    anchors.fill: parent
                    radius: 18
                    shadow: slot.selected
                            ? Theme.boxShadow(Qt.hsla(slot.hue / 360, 0.75, 0.48, 0.5), 0, 14, 30)
                            : Theme.boxShadow(Theme.withOpacity("black", 0.12), 0, 3, 8)
                }
                // Top left to bottom right.
                GradientBox {
                    anchors.fill: parent
                    radius: 18
                    from: Qt.hsla(slot.hue / 360, 0.88, 0.62, 1)
                    to: Qt.hsla(((slot.hue + 42) % 360) / 360, 0.82, 0.52, 1)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.withOpacity("white", 0.35)
                }
                // The label's blurred shadow: black at 22 %, 2 below, blur 6. It is a shared
                // image, one per label text (see textShadowImage), drawn once: no effect layer
                // on the cards.
                Image {
                    objectName: "ccp-card-label-shadow"
                    anchors.centerIn: labelText
                    anchors.verticalCenterOffset: root.labelShadow.offsetY
                    width: sourceSize.width / 2
                    height: sourceSize.height / 2
                    smooth: true
                    source: Theme.textShadowImage(labelText.text, labelText.font, root.labelShadow)
                }
                Text {
                    id: labelText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.cardLabel(slot.index)
                    color: "white"
                    font: Theme.figureFont(23, 800, 1)
                }
            }
            TapArea {
                anchors.fill: parent
                onClicked: root.moved(slot.index)
            }
        }
    }

    Rectangle {
        anchors.left: wheel.left; anchors.top: wheel.top; anchors.bottom: wheel.bottom
        width: 44
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.wheelFill }
            GradientStop { position: 1; color: Theme.withOpacity(root.wheelFill, 0) }
        }
    }
    Rectangle {
        anchors.right: wheel.right; anchors.top: wheel.top; anchors.bottom: wheel.bottom
        width: 44
        radius: 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.withOpacity(root.wheelFill, 0) }
            GradientStop { position: 1; color: root.wheelFill }
        }
    }
}
