pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The account card's menu, over the whole window: a translucent card above the account card
// with one 42-pixel entry per action. Escape or a press outside closes it; the press goes on
// to what lies beneath (an entry of the side navigation acts at once), unless it is on the
// account card, which only closes the menu. An entry closes it and reports its key.
Item {
    id: root

    // Where the card goes, in window coordinates.
    property rect place: Qt.rect(8, 8, 176, 96)
    // {key, label, icon, danger}.
    property var entries: []
    // The account card that opened the menu.
    property Item opener: null

    signal chosen(string key)

    function close() {
        root.destroy();
    }

    z: 950

    // A window layer: it takes the focus, and Escape closes it.
    Component.onCompleted: WindowLayers.open(root, root.opener)

    DismissBarrier {
        objectName: "account-menu-barrier"
        toggles: [root.opener]
        onDismissed: root.close()
    }

    Rectangle {
        objectName: "account-menu"
        // Hung from the top of its place, which leaves room for the tallest menu: the sync
        // badge and the version between the menu and the card stay in sight.
        x: root.place.x
        y: root.place.y
        width: root.place.width
        height: column.implicitHeight + 12
        radius: 14
        color: Theme.dark ? Qt.rgba(0.08, 0.10, 0.14, 0.94) : Qt.rgba(0.99, 0.99, 1, 0.96)
        border.width: 1
        border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.95)

        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column
            y: 6
            width: parent.width

            Repeater {
                model: root.entries

                Rectangle {
                    id: entry
                    required property var modelData
                    objectName: modelData.key
                    width: column.width
                    height: 42
                    color: entryArea.containsMouse ? Theme.palette.faintFill : Theme.withOpacity(Theme.palette.ink, 0)
                    readonly property color tone: modelData.danger ? Theme.palette.danger : Theme.palette.ink

                    Row {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.icon
                            size: 17
                            color: entry.tone
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: entry.modelData.label
                            color: entry.tone
                            font: Theme.textFont(13.5, 600)
                        }
                    }
                    TapArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            const key = entry.modelData.key;
                            root.chosen(key);
                            root.destroy();
                        }
                    }
                }
            }
        }
    }
}
