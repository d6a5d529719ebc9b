import QtQuick

// The first scene: the product name on the page background.
Rectangle {
    id: root
    objectName: "rootScene"
    color: "#F2F2F7"

    Text {
        objectName: "productName"
        anchors.centerIn: parent
        text: "Ombrel"
        color: "#1C1C1E"
        font.pixelSize: 32
        font.weight: Font.DemiBold
        font.family: "Noto Sans CJK SC"
    }
}
