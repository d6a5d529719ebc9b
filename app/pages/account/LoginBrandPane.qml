import QtQuick
import Ledra

// The brand pane of the sign-in page: a near-black diagonal gradient in every theme with a
// fine grid and a breathing red aura, then the brand top, the watermark, the slogan, the
// feature lines (wide layouts) and the foot, each block entering after its delay. The aura
// and the watermark loop over 8 seconds unless `loopMotionOff` holds.
Item {
    id: root

    required property LoginPageState form
    // LoginPageState.Density of the layout.
    property int density: LoginPageState.Narrow
    readonly property bool loopMotionOff: form.loopMotionOff || !visible
    readonly property bool wide: density !== LoginPageState.Narrow
    readonly property bool roomy: density === LoginPageState.Wide
    readonly property color sealRed: "#FFE5484D"
    readonly property string serif: "Noto Serif CJK SC"
    readonly property real pad: roomy ? 48 : (wide ? 36 : 24)

    clip: true
    implicitHeight: narrowColumn.implicitHeight + 2 * pad

    GradientPaint {
        anchors.fill: parent
        colors: ["#FF17181C", "#FF0B0C0F", "#FF1A0F10"]
        stops: [0, 0.55, 1]
        begin: Qt.point(-1, -1)
        end: Qt.point(1, 1)
    }

    Canvas {
        id: grid
        objectName: "login-fine-grid"
        anchors.fill: parent
        renderStrategy: Canvas.Cooperative
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 8 / 255);
            ctx.lineWidth = 1;
            ctx.beginPath();
            for (let x = 0.5; x < width; x += 56) { ctx.moveTo(x, 0); ctx.lineTo(x, height); }
            for (let y = 0.5; y < height; y += 56) { ctx.moveTo(0, y); ctx.lineTo(width, y); }
            ctx.stroke();
            // Faded out towards the top left along the diagonal.
            const mask = ctx.createLinearGradient(0, 0, width, height);
            mask.addColorStop(0.3, Qt.rgba(0, 0, 0, 0));
            mask.addColorStop(0.95, Qt.rgba(0, 0, 0, 1));
            ctx.globalCompositeOperation = "destination-in";
            ctx.fillStyle = mask;
            ctx.fillRect(0, 0, width, height);
        }
    }

    GradientPaint {
        id: aura
        objectName: "login-aura"
        readonly property real across: root.wide ? 640 : 440
        width: across
        height: across
        x: -across * 0.42
        y: root.height - across * 0.58
        radial: true
        colors: [Theme.withOpacity(root.sealRed, 0.32), Theme.withOpacity(root.sealRed, 0)]
        stops: [0, 0.7]
        property real t
        scale: 1 + 0.08 * t
        opacity: 0.7 + 0.3 * t
        SequentialAnimation on t {
            running: !root.loopMotionOff
            loops: Animation.Infinite
            NumberAnimation { from: 0; to: 1; duration: 8000; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
            NumberAnimation { from: 1; to: 0; duration: 8000; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
        }
    }

    // Wide: the blocks stand in a column over the whole height; the watermark takes the rest.
    Column {
        id: wideColumn
        visible: root.wide
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        height: root.height - 2 * root.pad

        LoginPaneIn { width: parent.width; height: 46; LoginBrandTop { roomy: root.roomy; red: root.sealRed; serif: root.serif } }
        Item {
            id: watermarkPlace
            width: parent.width
            height: Math.max(0, wideColumn.height - 46 - sloganBlock.height - featureBlock.height - footBlock.height - 60)
            LoginWatermark {
                anchors.centerIn: parent
                size: Math.min(root.form.watermarkSizeFor(root.density, watermarkPlace.height), watermarkPlace.height / 1.06)
                loopMotionOff: root.loopMotionOff
                sealRed: root.sealRed
                serif: root.serif
            }
        }
        LoginPaneIn { id: sloganBlock; delay: 180; width: parent.width; height: slogan.implicitHeight; LoginSlogan { id: slogan; width: parent.width; roomy: root.roomy; wide: true; red: root.sealRed; serif: root.serif } }
        Item { width: 1; height: 28 }
        LoginPaneIn {
            id: featureBlock
            delay: 260
            width: parent.width
            height: features.implicitHeight
            Column {
                id: features
                spacing: 12
                LoginFeatureRow { roomy: root.roomy; red: root.sealRed; icon: "check"; pieces: ["日程 · 待办 · 档案", " 一体收纳"] }
                LoginFeatureRow { roomy: root.roomy; red: root.sealRed; icon: "verified_user"; pieces: ["本地优先存储，", "隐私不出院墙"] }
                LoginFeatureRow { roomy: root.roomy; red: root.sealRed; icon: "devices"; pieces: ["多端同步，", "Mac / 手机", " 同帐通行"] }
            }
        }
        Item { width: 1; height: 32 }
        LoginPaneIn { id: footBlock; delay: 340; width: parent.width; height: 25; LoginBrandFoot { width: parent.width; form: root.form } }
    }

    // Narrow: a header with the brand top, a small watermark, the slogan and the foot.
    Column {
        id: narrowColumn
        visible: !root.wide
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        spacing: 18

        Item {
            width: parent.width
            height: 150
            LoginPaneIn { width: 200; height: 46; LoginBrandTop { red: root.sealRed; serif: root.serif } }
            LoginWatermark {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 150
                loopMotionOff: root.loopMotionOff
                sealRed: root.sealRed
                serif: root.serif
            }
        }
        LoginPaneIn { delay: 180; width: parent.width; height: narrowSlogan.implicitHeight; LoginSlogan { id: narrowSlogan; width: parent.width; red: root.sealRed; serif: root.serif } }
        LoginPaneIn { delay: 340; width: parent.width; height: 25; LoginBrandFoot { width: parent.width; form: root.form } }
    }
}
