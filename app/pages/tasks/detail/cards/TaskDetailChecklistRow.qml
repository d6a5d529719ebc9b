import QtQuick
import QtQuick.Shapes
import Ledra

// One checklist row: the drag handle, the tick circle, the numbered text (or its inline
// editor), the linked photo, and ⋮. Double click on the text edits it; a right click or a long
// press opens the menu at the pointer.
// Not a bound file (pragma ComponentBehavior: Bound): Qt 6.4's Loader gives what it makes a
// context of its own, which a bound component refuses, so the editor would never open.
Item {
    id: root

    required property int index
    required property string rowId
    required property string rowText
    required property bool done
    required property string ordinal
    required property int linkedCount
    required property string thumbUrl
    property TaskDetailChecklistState checklist: null
    property bool lifted: false
    readonly property bool editing: root.checklist !== null && root.checklist.editingRowId === root.rowId

    signal menuRequested(string rowId, Item item, real x, real y)
    signal dragStarted(real y)
    signal dragMoved(real y)
    signal dragFinished()

    objectName: "ck-row-item-" + root.rowId
    implicitHeight: Math.max(34, (root.editing ? editBox.height : label.implicitHeight) + 14)
    height: implicitHeight
    z: root.lifted ? 3 : 0
    scale: root.lifted ? 1.01 : 1

    // The dash line above every row but the first: 4 px dashes every 7 px.
    Shape {
        objectName: "ck-row-dash-" + root.index
        visible: root.index > 0
        width: parent.width
        height: 1
        ShapePath {
            strokeColor: Theme.palette.hairline
            strokeWidth: 1
            strokeStyle: ShapePath.DashLine
            dashPattern: [4, 3]
            fillColor: "transparent"
            startX: 0
            startY: 0.5
            PathLine { x: root.width; y: 0.5 }
        }
    }

    // The lifted row: a pill with an accent glow below it.
    Rectangle {
        visible: root.lifted
        x: 4
        y: 5
        width: parent.width - 8
        height: parent.height - 2
        radius: height / 2
        color: Theme.withOpacity(Theme.palette.primary, 0.14)
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        visible: root.lifted
        radius: height / 2
        color: Theme.palette.glass1Fill
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.18)
    }

    AppIcon {
        id: handle
        objectName: "ck-handle-" + root.rowId
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        name: "drag_indicator"
        size: 15
        color: Theme.palette.inkTertiary

        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.OpenHandCursor
            preventStealing: true
            onPressed: mouse => root.dragStarted(mapToItem(root.ListView.view, mouse.x, mouse.y).y)
            onPositionChanged: mouse => root.dragMoved(mapToItem(root.ListView.view, mouse.x, mouse.y).y)
            onReleased: root.dragFinished()
            onCanceled: root.dragFinished()
        }
    }

    Rectangle {
        id: tick
        objectName: "ck-toggle-" + root.rowId
        x: handle.width + 6
        anchors.verticalCenter: parent.verticalCenter
        width: 17
        height: 17
        radius: 8.5
        color: root.done ? Theme.palette.success : "transparent"
        border.width: root.done ? 0 : 1.4
        border.color: Theme.withOpacity(Theme.palette.inkTertiary, 0.55)

        AppIcon {
            anchors.centerIn: parent
            visible: root.done
            name: "check"
            size: 12
            color: "white"
        }
        TapArea {
            anchors.fill: parent
            anchors.margins: -6
            onClicked: root.checklist.toggle(root.rowId)
        }
    }

    Text {
        id: label
        objectName: "ck-row-dbl-" + root.rowId
        visible: !root.editing
        anchors.left: tick.right
        anchors.leftMargin: 9
        anchors.right: thumb.visible ? thumb.left : menuButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        text: "<font color=\"" + Theme.palette.inkTertiary + "\">" + root.ordinal + "</font> "
              + (root.done ? "<s>" : "") + root.escaped(root.rowText) + (root.done ? "</s>" : "")
        color: root.done ? Theme.palette.inkTertiary : Theme.palette.ink
        font: Theme.textFont(13, 500)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            pressAndHoldInterval: 500
            onPressed: mouse => {
                const at = mapToItem(null, mouse.x, mouse.y);
                root.checklist.rowTextPressed(root.rowId, at.x, at.y, mouse.button === Qt.LeftButton);
                if (mouse.button === Qt.RightButton)
                    root.menuRequested(root.rowId, label, mouse.x, mouse.y);
            }
            onPressAndHold: mouse => root.menuRequested(root.rowId, label, mouse.x, mouse.y)
        }
    }

    function escaped(text: string): string {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    Rectangle {
        id: editBox
        objectName: "ck-edit-box-" + root.rowId
        visible: root.editing
        anchors.left: tick.right
        anchors.leftMargin: 8
        anchors.right: menuButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        height: 30
        radius: 15
        color: Theme.palette.controlFill
        border.width: 1
        border.color: Theme.palette.primary

        Loader {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            active: root.editing
            // Made by the loader in this row's context, where the row's id resolves; Qt 6.4's
            // linter cannot follow ids into a component that is not bound.
            // qmllint disable unqualified
            sourceComponent: TaskDetailChecklistEditor {
                checklist: root.checklist
                rowId: root.rowId
            }
            // qmllint enable unqualified
        }
    }

    Image {
        id: thumb
        objectName: "ck-thumb-" + root.rowId
        visible: root.linkedCount > 0 && !root.editing
        anchors.right: menuButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize.width: 48
        sourceSize.height: 48
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        source: root.thumbUrl

        Rectangle {
            anchors.fill: parent
            visible: thumb.status !== Image.Ready
            radius: 6
            color: Theme.withOpacity(Theme.palette.primary, 0.1)
            AppIcon {
                anchors.centerIn: parent
                name: "attach_file"
                size: 13
                color: Theme.palette.primary
            }
        }
        Text {
            visible: root.linkedCount > 1
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            textFormat: Text.PlainText
            text: root.linkedCount
            color: "white"
            style: Text.Outline
            styleColor: "#80000000"
            font: Theme.textFont(9, 800)
        }
    }

    Item {
        id: menuButton
        objectName: "ck-menu-" + root.rowId
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 26

        AppIcon {
            anchors.centerIn: parent
            name: "more_vert"
            size: 16
            color: Theme.palette.inkSecondary
        }
        TapArea {
            anchors.fill: parent
            onClicked: root.menuRequested(root.rowId, menuButton, 0, menuButton.height)
        }
    }
}
