import QtQuick
import Ledra

// A box with rounded corners of `radius`, filled with a two-colour linear gradient from
// `begin` to `end`, given as alignments of the box ((-1, -1) its top-left corner, (1, 1) its
// bottom-right): by default diagonally, which a Rectangle's gradient cannot do. It shows a
// shared image (see paint_image.h), so equal boxes cost one small texture.
Image {
    id: root

    property color from
    property color to
    property point begin: Qt.point(-1, -1)
    property point end: Qt.point(1, 1)
    property real radius: 0

    source: width > 0 && height > 0 ? Theme.gradientBoxImage(from, to, begin, end, width, height, radius) : ""
    fillMode: Image.Stretch
    smooth: true
}
