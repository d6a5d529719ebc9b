import QtQuick
import Ledra

// The frosted glass surface that cards, groups, sheets and dialogs sit on. Its level gives
// fill, border and shadow; g1 blurs what lies behind it unless `blur` says otherwise. Where
// the renderer cannot blur (the software one) the surface shows its flat fill. A solid surface
// (every sheet and dialog, g3, and a menu that says so) is opaque: without blur its fill is, with
// blur an opaque base lies under it. Its own text must not have the page's text legible
// through it, least of all in the dark theme.
Item {
    id: root

    property int level: GlassLevel.G2
    property real radius: 15
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    // Space around the surface.
    property real margin: 0
    property bool topSheen: false
    // true or false to choose; left undefined, only level g1 blurs.
    property var blur
    // A surface that lies over other content: opaque wherever it draws no blur.
    property bool solid: level === GlassLevel.G3
    // Makes the whole surface tappable; each tap emits tapped().
    property bool tappable: false
    default property alias content: contentArea.data

    readonly property glassStyle look: Theme.glassLevels[level]
    readonly property bool blurs: Theme.glassBlurs(level, blur)
    readonly property Item backdrop: Theme.backdropBehind(root)
    readonly property color fill: root.solid && !blurLoader.active
                                  ? Qt.rgba(look.fill.r, look.fill.g, look.fill.b, 1)
                                  : look.fill

    signal tapped()

    implicitWidth: contentArea.childrenRect.width + leftPadding + rightPadding + 2 * margin
    implicitHeight: contentArea.childrenRect.height + topPadding + bottomPadding + 2 * margin

    SoftShadow {
        anchors.fill: surface
        shadow: root.look.shadow
        radius: root.radius
    }

    // Under the blur of a solid surface, the page's own colour, opaque: wherever its backdrop
    // shows nothing the content beneath the surface must not show through.
    Rectangle {
        objectName: "glassBase"
        anchors.fill: surface
        radius: root.radius
        visible: root.solid && blurLoader.active
        color: Theme.palette.pageGradient.middle
    }

    // Made only where it can be drawn and is wanted.
    Loader {
        id: blurLoader
        objectName: "glassBlur"
        anchors.fill: surface
        active: root.blurs && Theme.rendererCanBlur && root.backdrop !== null
        source: "GlassBackdropBlur.qml"
    }

    // Blur first, then the saturation boost of the palette.
    Binding { target: blurLoader.item; property: "backdrop"; value: root.backdrop; when: blurLoader.status === Loader.Ready }
    Binding { target: blurLoader.item; property: "radius"; value: root.radius; when: blurLoader.status === Loader.Ready }
    Binding { target: blurLoader.item; property: "sigma"; value: root.look.blurSigma; when: blurLoader.status === Loader.Ready }
    Binding { target: blurLoader.item; property: "saturation"; value: root.look.saturation; when: blurLoader.status === Loader.Ready }
    Binding { target: blurLoader.item; property: "placeKey"; value: root.x + root.y; when: blurLoader.status === Loader.Ready }

    Rectangle {
        id: surface
        objectName: "glassSurface"
        anchors.fill: parent
        anchors.margins: root.margin
        radius: root.radius
        color: root.fill
        border.width: 1
        border.color: root.look.border
    }

    Item {
        anchors.fill: surface
        clip: true

        Item {
            id: contentArea
            anchors.fill: parent
            anchors.leftMargin: root.leftPadding
            anchors.rightMargin: root.rightPadding
            anchors.topMargin: root.topPadding
            anchors.bottomMargin: root.bottomPadding
        }
    }

    Rectangle {
        objectName: "glassSheen"
        visible: root.topSheen
        anchors.fill: surface
        radius: root.radius
        gradient: Gradient {
            GradientStop { position: 0; color: root.look.sheenTop }
            GradientStop { position: root.look.sheenEndStop; color: root.look.sheenBottom }
        }
    }

    // Present only on a tappable surface: an untappable one takes no pointer input at all.
    TapArea {
        id: tapArea
        objectName: "glassTapArea"
        anchors.fill: surface
        visible: root.tappable
        enabled: root.tappable
        onClicked: root.tapped()

        Rectangle {
            anchors.fill: parent
            radius: root.radius
            visible: tapArea.pressed
            color: Theme.palette.faintFill
        }
    }
}
