import QtQuick
import Ledra

// The desktop's sheet of one record: the record's card in its sheet form over the window,
// at most 82 % of the window's height, scrolling by itself. A tap outside or Escape closes
// it, and so does a finished delete. Emits closed() when it is gone.
Item {
    id: root

    objectName: "module-detail-sheet"
    property double recordId: 0

    signal closed()

    function close() {
        root.visible = false;
        root.closed();
    }

    anchors.fill: parent
    z: 900
    focus: true


    ModuleDetailState {
        id: detail
        recordId: root.recordId
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        id: panel
        objectName: "module-detail-panel"
        level: GlassLevel.G3
        radius: 26
        width: Math.min(620, root.width - 24)
        height: Math.min(Math.max(body.implicitHeight, status.height) + 40, root.height * 0.82)
        x: (root.width - width) / 2
        y: root.height - height - 12

        MouseArea { anchors.fill: parent }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 20
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            visible: detail.status === "ready"

            ModuleDetailBody {
                id: body
                width: scroller.width
                detail: detail
                inSheet: true
                onDeleted: root.close()
            }
        }

        ModuleDetailStatus {
            id: status
            anchors.centerIn: parent
            detail: detail
        }
    }
}
