import QtQuick
import Ledra

// The search field of the desktop task column: a pill with a search icon and the hint
// "搜索任务…". Every edit becomes the shell's search text; the field starts with the text
// that is stored, so the list is never filtered by a text that cannot be seen.
Rectangle {
    id: root

    property alias input: field
    readonly property bool focused: field.activeFocus

    objectName: "desktop-search-pill"
    implicitHeight: 34
    radius: height / 2
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.62)
    border.width: 1
    border.color: focused ? Theme.withOpacity(Theme.palette.primary, 0.45)
                : (Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.85))

    DesktopShellState {
        id: shellState
    }

    AppIcon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 15
        color: root.focused ? Theme.palette.primary : Theme.palette.inkTertiary
    }

    OneLineInput {
        id: field
        objectName: "desktop-search-field"
        anchors.left: icon.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        color: Theme.palette.ink
        selectionColor: Theme.withOpacity(Theme.palette.primary, 0.3)
        selectedTextColor: Theme.palette.ink
        font: Theme.textFont(12.5, 500)
        text: shellState.searchText
        onTextEdited: shellState.searchText = text

        FieldHint {
            input: field
            anchors.verticalCenter: parent.verticalCenter
            text: "搜索任务…"
            font: field.font
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        cursorShape: Qt.IBeamCursor
        onClicked: field.forceActiveFocus()
    }
}
