import QtQuick
import Ledra

// The busy spinner of the application: a faint ring and, turning clockwise on it, a comet of
// the tone whose round head leads and whose tail fades out over most of the turn, so that the
// turn can be seen at any size and in any tone (white on a button as well).
Item {
    id: root

    property real size: 18
    property bool running: visible
    property color tone: Theme.palette.primary
    readonly property real stroke: Math.max(2, root.size / 9)

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: root.stroke
        border.color: Theme.withOpacity(root.tone, 0.2)
    }

    // Painted once for its size and tone; the turn is the item's rotation on the render thread.
    Canvas {
        id: comet
        objectName: "spinnerComet"
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const centre = width / 2;
            const radius = centre - root.stroke / 2;
            if (radius <= 0)
                return;
            // The head lies at the top; the tail runs back anticlockwise from it and fades out.
            const tail = ctx.createConicalGradient(centre, centre, Math.PI / 2);
            tail.addColorStop(0, root.tone);
            tail.addColorStop(0.8, Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0));
            tail.addColorStop(1, Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0));
            ctx.lineWidth = root.stroke;
            ctx.strokeStyle = tail;
            ctx.beginPath();
            ctx.arc(centre, centre, radius, 0, 2 * Math.PI, false);
            ctx.stroke();
            ctx.fillStyle = root.tone;
            ctx.beginPath();
            ctx.arc(centre, centre - radius, root.stroke / 2, 0, 2 * Math.PI, false);
            ctx.fill();
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.running
        }
    }

    onToneChanged: comet.requestPaint()
    onStrokeChanged: comet.requestPaint()
}
