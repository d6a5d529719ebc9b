import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Ledra

// The boot splash: the brand on a near-black ground with a red glow at the top and a blue
// one past the lower left corner, three pulsing dots while the start-up work runs, and a fade
// over 300 ms once it is done. When a start-up step fails it stays and says so, with the way
// out. It has no pointer handling of its own except the quit button of that message.
Item {
    id: root
    objectName: "bootSplash"

    property bool ready: false
    property string failure
    property string failureDetail
    property string versionLine
    // Set when the fade has ended; from then on nothing is drawn.
    property bool hidden: false
    // The dots' phase, 0 to 1 over 1300 ms.
    property real dotsValue: 0

    readonly property bool failed: failure.length > 0
    // The splash's own colours: the same in every theme.
    readonly property color ground: "#0b0b10"
    readonly property color white: Theme.brandGlyphColor()
    readonly property color red: Theme.palette.seal
    readonly property color blue: Theme.accentGradientStart("blue")

    visible: !hidden

    NumberAnimation {
        target: root
        property: "dotsValue"
        from: 0
        to: 1
        duration: 1300
        loops: Animation.Infinite
        running: !root.ready && !root.failed
    }

    NumberAnimation {
        id: fade
        target: root
        property: "opacity"
        from: 1
        to: 0
        duration: 300
        easing.type: Easing.OutCubic
        onFinished: root.hidden = true
    }

    onReadyChanged: if (ready) fade.start()

    // One of the three dots: a triangle wave of brightness that runs left to right, each dot
    // a third of a period after its left neighbour. Its soft glow is the dot's colour at
    // 0.6 of the wave's height: one shared shadow image at 60 %, faded by the wave, so the
    // running wave draws no new image.
    component SplashDot: Item {
        id: dot
        property int index
        property real value
        property color tone
        readonly property real phase: ((value - index / 3) % 1 + 1) % 1
        readonly property real wave: phase < 0.5 ? 2 * phase : 2 * (1 - phase)
        width: 7
        height: 7

        SoftShadow {
            objectName: "splashDotGlow"
            anchors.fill: parent
            radius: 3.5
            shadow: Theme.boxShadow(Theme.withOpacity(dot.tone, 0.6), 0, 0, 10)
            opacity: dot.wave
        }
        Rectangle {
            anchors.fill: parent
            radius: 3.5
            color: dot.tone
            opacity: Math.min(1, Math.max(0.22, 0.22 + 0.78 * dot.wave))
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.ground
    }

    Shape {
        objectName: "splashGlows"
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width / 2
                centerY: 0
                centerRadius: Math.max(root.width, root.height) * 0.55
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Theme.withOpacity(root.red, 0.28) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: -root.width * 0.1
                centerY: root.height * 1.1
                centerRadius: Math.max(root.width, root.height) * 0.6
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Theme.withOpacity(root.blue, 0.25) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        BrandMark {
            objectName: "splashBrandMark"
            anchors.horizontalCenter: parent.horizontalCenter
            size: BrandMarkSize.S72
        }

        Text {
            objectName: "splashTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ombrel"
            color: root.white
            font: Theme.textFont(28, 700, 2)
        }

        Text {
            objectName: "splashSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "个人Ombrel · 高效办公"
            color: Theme.withOpacity(root.white, 0.42)
            font: Theme.textFont(13, 400)
        }

        Row {
            objectName: "splashDots"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.failed
            spacing: 8
            topPadding: 10

            SplashDot { index: 0; value: root.dotsValue; tone: root.red }
            SplashDot { index: 1; value: root.dotsValue; tone: root.red }
            SplashDot { index: 2; value: root.dotsValue; tone: root.red }
        }

        Column {
            objectName: "splashFailure"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.failed
            spacing: 10
            topPadding: 18
            width: Math.min(root.width - 48, 420)

            Text {
                objectName: "splashFailureTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.failure
                color: root.white
                font: Theme.textFont(15, 600)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "splashFailureDetail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.failureDetail
                visible: text.length > 0
                color: Theme.withOpacity(root.white, 0.6)
                font: Theme.textFont(12, 400)
                wrapMode: Text.Wrap
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "请退出后重新打开程序；若仍无法启动，请检查数据文件夹是否可写、磁盘是否已满。"
                color: Theme.withOpacity(root.white, 0.6)
                font: Theme.textFont(12, 400)
                wrapMode: Text.Wrap
            }

            Button {
                objectName: "splashQuit"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "退出"
                onClicked: Qt.quit()
            }
        }
    }

    // The footer names the build that runs and that it is a test release. It claims nothing
    // about how the data is stored: the database is a plain SQLite file, not encrypted, and
    // the program holds no security certification to name.
    Text {
        objectName: "splashFooter"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 34
        textFormat: Text.PlainText
        text: root.versionLine
        color: Theme.withOpacity(root.white, 0.3)
        font: Theme.textFont(11, 400)
    }
}
