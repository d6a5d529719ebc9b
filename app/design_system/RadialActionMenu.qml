pragma ComponentBehavior: Bound

import QtQuick
import Ledra

// Draws one open radial menu over the whole window: a light scrim, the frosted disc with
// one sector per action, the lit sector and the hub. Made by the screen that opened the
// session, over the window's content; it fades in over 200 ms, and once the session closes
// (an action, a tap outside or on the hub, a right click, Escape, its opener going) it fades
// out over 120 ms, tells the session it has finished and goes. A session that goes first
// (its screen unloaded) takes the disc with it at once. While it is open it is a window
// layer: it holds the keyboard focus, and Escape closes it without an action.
Item {
    id: root

    property RadialMenuSession session: null
    // What the menu lies over (the screen beneath it, never an ancestor of the menu): the
    // frosted disc shows it saturated and blurred, over an opaque base. Without it, or where
    // the renderer cannot blur, the disc keeps its flat glass fill, opaque.
    property Item backdrop: null
    // The screen that opened the menu: when it goes (a tab left, the layout switched), the
    // menu closes.
    property Item opener: null
    readonly property var items: session ? session.items : []
    readonly property int count: items.length
    property real shown: 0
    // The session has closed (or gone): the disc is on its way out and takes no input.
    readonly property bool leaving: !session || session.closing
    // Shown with a session; being destroyed. Only between the two does the session's
    // closing take the disc away.
    property bool opened: false
    property bool ended: false

    objectName: "radialMenuHost"
    z: 1000

    function sectorColor(index) {
        return index >= 0 && index < root.count ? root.items[index].color : Theme.palette.primary;
    }

    // Escape, and the opener going: closes without an action.
    function close() {
        if (root.session)
            root.session.cancel();
        else
            root.destroy();
    }

    Component.onCompleted: {
        if (root.leaving)
            return;
        root.opened = true;
        root.session.attachView(root);
        enter.start();
        WindowLayers.open(root, root.opener);
    }
    // However the disc goes (also with the window), its session finishes.
    Component.onDestruction: {
        root.ended = true;
        if (root.session)
            root.session.finish();
    }

    NumberAnimation {
        id: enter
        target: root
        property: "shown"
        to: 1
        duration: 200
    }
    NumberAnimation {
        id: exit
        target: root
        property: "shown"
        to: 0
        duration: 120
        onFinished: root.destroy()
    }

    onLeavingChanged: {
        if (!root.leaving || !root.opened || root.ended)
            return;
        if (!root.session) {
            // Its screen has gone, and the session with it.
            root.destroy();
            return;
        }
        // No longer a layer while it fades out: the keys go back to the screen at once (a
        // screen that enters select mode takes them).
        WindowLayers.release(root);
        enter.stop();
        exit.start();
    }

    Connections {
        target: root.session
        function onChanged() {
            if (!root.ended)
                canvas.requestPaint();
        }
    }

    Item {
        anchors.fill: parent
        opacity: root.shown
        scale: 0.92 + 0.08 * root.shown

        Rectangle {
            objectName: "radialScrim"
            anchors.fill: parent
            color: Theme.withOpacity(Theme.palette.ink, Theme.dark ? 0.10 : 0.06)
        }

        Item {
            id: disc
            objectName: "radial-menu"
            x: root.session ? root.session.center.x - 112 : 0
            y: root.session ? root.session.center.y - 112 : 0
            width: 224
            height: 224

            // Under the frost, the page's own colour, opaque: the backdrop (a column or a page
            // without a background of its own) is transparent where nothing is drawn, and the
            // rows beneath the disc would show through there, sharp.
            Rectangle {
                objectName: "radialDiscBase"
                anchors.fill: parent
                radius: 112
                visible: frost.active
                color: Theme.palette.pageGradient.middle
            }

            // The backdrop through the palette's saturation matrix, then blurred (sigma 10),
            // cut to the circle; one effect for the whole disc.
            Loader {
                id: frost
                objectName: "radialFrost"
                anchors.fill: parent
                active: Theme.rendererCanBlur && root.backdrop !== null
                source: "GlassBackdropBlur.qml"
            }
            Binding { target: frost.item; property: "backdrop"; value: root.backdrop; when: frost.status === Loader.Ready }
            Binding { target: frost.item; property: "radius"; value: 112; when: frost.status === Loader.Ready }
            Binding { target: frost.item; property: "sigma"; value: 10; when: frost.status === Loader.Ready }
            Binding { target: frost.item; property: "saturation"; value: Theme.palette.glassSaturation; when: frost.status === Loader.Ready }
            Binding { target: frost.item; property: "saturateFirst"; value: true; when: frost.status === Loader.Ready }
            Binding { target: frost.item; property: "placeKey"; value: disc.x + disc.y; when: frost.status === Loader.Ready }

            // Over the frost, the glass fill; without it, the same colour opaque, so that the
            // page's text cannot be read through the disc.
            Rectangle {
                objectName: "radialDiscFill"
                anchors.fill: parent
                radius: 112
                color: frost.active ? Theme.palette.glass1Fill : Theme.withOpacity(Theme.palette.glass1Fill, 1)
                border.width: 1
                border.color: Theme.palette.glass1Border
            }

            Repeater {
                model: root.items

                Column {
                    id: label
                    required property var modelData
                    required property int index
                    readonly property bool active: root.session !== null && root.session.active === label.index
                    readonly property real angle: label.index * 2 * Math.PI / Math.max(1, root.count)

                    objectName: "radial-item-" + modelData.id
                    x: 112 + Math.sin(angle) * 78 - width / 2
                    y: 112 - Math.cos(angle) * 78 - height / 2
                    spacing: 3

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: label.modelData.icon
                        size: 20
                        color: label.active ? label.modelData.color : Theme.palette.inkSecondary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.PlainText
                        text: label.modelData.label
                        color: label.active ? label.modelData.color : Theme.palette.inkSecondary
                        font: Theme.textFont(10.5, label.active ? 800 : 600)
                        lineHeight: 1.2
                    }
                }
            }

            Rectangle {
                objectName: "radial-hub"
                anchors.centerIn: parent
                width: 66
                height: 66
                radius: 33
                color: Theme.dark ? Qt.rgba(0, 0, 0, 0.22) : Qt.rgba(1, 1, 1, 0.5)
                border.width: 1
                border.color: Theme.palette.hairline

                Text {
                    anchors.fill: parent
                    anchors.margins: 6
                    textFormat: Text.PlainText
                    text: root.session ? root.session.title : ""
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(9.5, 600)
                    lineHeight: 1.25
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Canvas {
                id: canvas
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    const n = Math.max(1, root.count);
                    const step = 2 * Math.PI / n;
                    // Angles from straight up, clockwise; the canvas counts from the right.
                    const up = -Math.PI / 2;
                    ctx.lineWidth = 1;
                    ctx.strokeStyle = Theme.dark ? "#26FFFFFF" : "#241C1F26";
                    for (let i = 0; i < root.count && root.count > 1; ++i) {
                        const a = up + (i + 0.5) * step;
                        ctx.beginPath();
                        ctx.moveTo(112 + Math.cos(a) * 36, 112 + Math.sin(a) * 36);
                        ctx.lineTo(112 + Math.cos(a) * 110, 112 + Math.sin(a) * 110);
                        ctx.stroke();
                    }
                    const k = root.session ? root.session.active : -1;
                    if (k < 0)
                        return;
                    const col = root.sectorColor(k);
                    const b = up + k * step - step / 2;
                    ctx.beginPath();
                    ctx.arc(112, 112, 36, b, b + step, false);
                    ctx.arc(112, 112, 111, b + step, b, true);
                    ctx.closePath();
                    ctx.fillStyle = Theme.withOpacity(col, Theme.dark ? 0.22 : 0.16);
                    ctx.fill();
                    ctx.beginPath();
                    ctx.arc(112, 112, 109, b, b + step, false);
                    ctx.lineWidth = 2.5;
                    ctx.strokeStyle = Theme.withOpacity(col, 0.9);
                    ctx.stroke();
                }
            }
        }
    }

    // Interactive: hovering lights a sector, a click runs it or closes, a right click closes.
    // In a wide window (worked with a mouse) a press outside the disc closes the menu and goes
    // on to what lies beneath, as the barriers of other menus do, so that the click aimed at
    // the side navigation or a row acts at once instead of being lost.
    MouseArea {
        objectName: "radial-mouse-barrier"
        anchors.fill: parent
        visible: !root.leaving && root.session.interactive
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            const center = root.session.center;
            if (root.Window.width > 420 && Math.hypot(mouse.x - center.x, mouse.y - center.y) > 112) {
                mouse.accepted = false;
                root.session.cancel();
            }
        }
        onPositionChanged: mouse => root.session.handleMove(Qt.point(mouse.x, mouse.y))
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.session.cancel();
            else
                root.session.tapAt(Qt.point(mouse.x, mouse.y));
        }
    }

    // Held gesture after a release without a choice: the disc waits for a tap.
    MouseArea {
        objectName: "radial-dwell-barrier"
        anchors.fill: parent
        visible: !root.leaving && !root.session.interactive && root.session.dwelling
        onPressed: mouse => root.session.handleMove(Qt.point(mouse.x, mouse.y))
        onClicked: mouse => root.session.tapAt(Qt.point(mouse.x, mouse.y))
        onCanceled: root.session.clearActive()
    }
}
