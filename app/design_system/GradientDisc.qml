import QtQuick
import Ledra

// A disc (the item's square) filled with a two-colour linear gradient from `begin` to `end`,
// given as alignments of the square ((-1, -1) its top-left corner, (1, 1) its bottom-right).
// It shows a shared image (see paint_image.h), so that many equal discs in a list cost one
// small texture and draw together.
Image {
    id: root

    property color from
    property color to
    property point begin: Qt.point(-1, 0)
    property point end: Qt.point(1, 0)

    source: Theme.gradientDiscImage(from, to, begin, end, Math.max(width, height))
    fillMode: Image.Stretch
    smooth: true
}
