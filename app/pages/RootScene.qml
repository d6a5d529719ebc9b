import QtQuick
import Ledra

// The first scene: the brand mark and the product name on the page background, with the
// app-wide toasts above everything.
Item {
    id: root
    objectName: "rootScene"

    AppPageBackground {
        objectName: "rootPageBackground"
        anchors.fill: parent
        safeArea: true

        Column {
            anchors.centerIn: parent
            spacing: 14

            BrandMark {
                objectName: "rootBrandMark"
                anchors.horizontalCenter: parent.horizontalCenter
                size: BrandMarkSize.S72
            }

            Text {
                objectName: "productName"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ombrel"
                color: Theme.palette.ink
                font: Theme.textFont(32, 600)
            }
        }
    }

    AppToastHost {
        anchors.fill: parent
    }
}
