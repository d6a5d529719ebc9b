import QtQuick
import Ledra

// A soft box shadow for the surface that this item fills; stack it behind that surface.
Item {
    id: root

    property boxShadow shadow
    property real radius: 0

    ShadowPaint {
        id: paint
        objectName: "shadowPaint"
        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin
        shadow: root.shadow
        radius: root.radius
    }
}
