pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The task picker of the share-in page: a bottom sheet of at most 72 % of the window with a
// search field and the matching tasks; a tap picks one (picked), a tap outside or Escape
// closes it. A window layer: Tab stays inside it while it is open.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property ShareInPageState pageState: null

    signal picked(real taskId)

    function close() { root.destroy(); }

    Component.onCompleted: {
        root.pageState?.resetQuery();
        WindowLayers.open(root);
        search.input.forceActiveFocus();
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    Rectangle {
        id: sheet
        objectName: "share-in-task-picker"
        width: Math.min(root.width, 560)
        height: Math.min(root.height * 0.72, 120 + Math.max(1, root.pageState?.candidateCount ?? 0) * 54)
        x: (root.width - width) / 2
        y: root.height - height
        radius: 20
        color: Theme.colorScheme.surface
        border.width: 1
        border.color: Theme.palette.hairline
        MouseArea { anchors.fill: parent }

        Text {
            id: heading
            x: 18
            y: 16
            text: "挂到哪个任务？"
            color: Theme.palette.ink
            font: Theme.textFont(15, 800)
        }
        Item {
            id: searchRow
            x: 16
            y: heading.y + heading.height + 10
            width: sheet.width - 32
            height: 40
            AppIcon {
                id: searchIcon
                x: 2
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 17
                color: Theme.palette.inkTertiary
            }
            FormTextField {
                id: search
                objectName: "share-in-task-search"
                anchors.left: searchIcon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                hint: "搜索任务名称"
                onEdited: text => {
                    if (root.pageState)
                        root.pageState.query = text;
                }
            }
        }
        Text {
            objectName: "share-in-no-match"
            visible: (root.pageState?.candidateCount ?? 0) === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: searchRow.y + searchRow.height + 24
            text: "没有匹配的任务"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12.5, 500)
        }
        ListView {
            id: list
            objectName: "share-in-task-list"
            visible: (root.pageState?.candidateCount ?? 0) > 0
            anchors.top: searchRow.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            width: parent.width
            clip: true
            reuseItems: true
            model: root.pageState?.candidates ?? null
            delegate: ShareInCandidateRow {
                width: list.width
                onTapped: id => {
                    root.picked(id);
                    root.close();
                }
            }
        }
    }
}
