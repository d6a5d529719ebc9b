import QtQuick
import QtQuick.Layouts
import Ledra

// One toast: a small dark card with an optional icon, a one-line message and an optional
// action. It fades in over 200 ms and fades out over 150 ms once its toast leaves.
Item {
    id: root

    required property int index
    required property string message
    required property string icon
    required property string actionLabel
    required property bool hasAction
    required property bool leaving
    required property string key
    // Drawn in the current layout: right-aligned at its own width in a wide window,
    // stretched across the stack in a narrow one.
    readonly property bool wide: AppToast.wide

    readonly property toastCardStyle look: Theme.toastCard
    // 0 while hidden, 1 when fully shown.
    property real progress: 0

    objectName: key
    width: parent ? (wide ? Math.min(implicitWidth, parent.width) : parent.width) : implicitWidth
    x: parent && wide ? parent.width - width : 0
    opacity: progress
    implicitWidth: Math.min(420, row.implicitWidth + 13 + 11)
    implicitHeight: row.implicitHeight + 9 + 9
    transform: Translate {
        x: root.wide ? 0.16 * (1 - root.progress) : 0
        y: root.wide ? 0 : 0.5 * (1 - root.progress)
    }

    Component.onCompleted: enter.start()
    onLeavingChanged: {
        if (leaving) {
            enter.stop();
            exit.start();
        }
    }

    NumberAnimation {
        id: enter
        target: root
        property: "progress"
        to: 1
        duration: Theme.mediumMillis
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.motionCurve
    }

    NumberAnimation {
        id: exit
        target: root
        property: "progress"
        to: 0
        duration: Theme.shortMillis
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.motionCurveReversed
    }

    // The card's shadow, outside its box: the card itself is not clipped, its row is.
    SoftShadow {
        objectName: "toastShadow"
        anchors.fill: parent
        shadow: root.look.shadow
        radius: 14
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: root.look.fill
        border.width: 1
        border.color: root.look.border
    }

    TapArea {
        anchors.fill: parent
        enabled: !root.hasAction
        onClicked: AppToast.cards.tapCard(root.index)
    }

    RowLayout {
        id: row
        clip: true
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 11
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 0

        AppIcon {
            objectName: "toastIcon"
            visible: root.icon !== ""
            name: root.icon
            size: 14
            color: root.look.accent
            Layout.rightMargin: 7
        }

        Text {
            objectName: "toastMessage"
            textFormat: Text.PlainText
            text: root.message
            color: root.look.text
            font: Theme.textFont(12, 600)
            lineHeightMode: Text.FixedHeight
            lineHeight: 12 * 1.35
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }

        Text {
            objectName: "toastAction"
            visible: root.actionLabel !== ""
            textFormat: Text.PlainText
            text: root.actionLabel
            color: root.look.accent
            font: Theme.textFont(12, 800)
            leftPadding: 2
            rightPadding: 2
            topPadding: 4
            bottomPadding: 4
            Layout.leftMargin: 10

            TapArea {
                anchors.fill: parent
                onClicked: AppToast.cards.tapAction(root.index)
            }
        }
    }
}
