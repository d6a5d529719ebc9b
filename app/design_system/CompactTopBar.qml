import QtQuick
import Ledra

// The slim top bar of pushed and tab pages: an optional back button, the brand mark, the
// title and subtitle, and optional search, add and close buttons. Buttons appear with their
// flags (hasBack, showSearch, showPlus, hasClose) and report taps through the signals.
Item {
    id: root

    property string title
    property string subtitle
    property real titleSize: 14.5
    property bool showSearch: false
    property bool showPlus: false
    property bool hasBack: false
    property bool hasClose: false

    signal search()
    signal plus()
    signal back()
    signal close()

    implicitHeight: 46
    implicitWidth: 320

    Row {
        id: row
        x: 4
        y: 2
        width: parent.width - 8
        height: parent.height - 12
        spacing: 7

        RoundGlassButton {
            objectName: "topbar-back"
            visible: root.hasBack
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back_ios_new"
            iconSize: 12
            onTapped: root.back()
        }
        BrandMark {
            anchors.verticalCenter: parent.verticalCenter
            size: BrandMarkSize.S30
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - trailing.width - (trailing.width > 0 ? 7 : 0)
            spacing: 1
            Text {
                objectName: "topbar-title"
                width: parent.width
                textFormat: Text.PlainText
                text: root.title
                color: Theme.palette.ink
                font: Theme.textFont(root.titleSize, 800, 0.2)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "topbar-subtitle"
                visible: root.subtitle.length > 0
                width: parent.width
                textFormat: Text.PlainText
                text: root.subtitle
                color: Theme.palette.inkTertiary
                font: Theme.figureFont(9.5, 400, 0.3)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: 2 + (row.height - height) / 2
        spacing: 7
        RoundGlassButton { objectName: "topbar-search-btn"; visible: root.showSearch; icon: "search"; iconSize: 13; onTapped: root.search() }
        RoundGlassButton { objectName: "topbar-plus-btn"; visible: root.showPlus; icon: "add"; iconSize: 15; onTapped: root.plus() }
        RoundGlassButton { objectName: "topbar_close_btn"; visible: root.hasClose; icon: "close"; iconSize: 14; onTapped: root.close() }
    }
}
