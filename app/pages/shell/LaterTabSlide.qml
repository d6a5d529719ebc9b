import QtQuick
import Ledra

// The place of a tab whose page belongs to later work: a plain page that says so.
HomeTabSlide {
    id: laterSlide

    property string label

    Text {
        objectName: "laterTabPage"
        visible: laterSlide.present
        anchors.centerIn: parent
        text: laterSlide.label + " · 尚未开放"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(15, 600)
    }
}
