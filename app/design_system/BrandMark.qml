import QtQuick
import Ledra

// The square seal-red brand mark with the glyph "枢", the same in both themes except for its
// shadow.
Item {
    id: root

    property int size: BrandMarkSize.S36
    readonly property brandMarkMetrics metrics: Theme.brandMark(size)

    implicitWidth: metrics.side
    implicitHeight: metrics.side

    SoftShadow {
        anchors.fill: box
        shadow: Theme.palette.sealShadow
        radius: root.metrics.radius
    }

    GradientPaint {
        id: box
        objectName: "brandMarkBox"
        anchors.fill: parent
        radius: root.metrics.radius
        colors: [Theme.brandGradientStart(), Theme.brandGradientEnd()]
        begin: Qt.point(-1, -1)
        end: Qt.point(1, 1)
    }

    // Drawn from its outline: a Text would load the serif font file for this one glyph.
    BrandGlyph {
        objectName: "brandMarkGlyph"
        anchors.fill: parent
        color: Theme.brandGlyphColor()
        pixelSize: root.metrics.glyphSize
    }
}
