import QtQuick
import Ledra

// A glass card holding settings rows one under the other; as high as its rows.
GlassContainer {
    id: root

    default property alias rows: column.data

    implicitHeight: column.height
    height: column.height
    level: GlassLevel.G2
    radius: 16

    Column {
        id: column
        width: root.width
    }
}
