import QtQuick
import Ledra

// The top of the records timeline, scrolling with its rows: the page's own top when given,
// then the chip row (categories with counts, the manage button, "新建"), and the empty state
// of the selected category while it has no task.
Column {
    id: root

    // Set by the view once the list has made its header, hence the guards below.
    property RecordsViewState viewState: null
    property Component pageTop: null

    signal manageTapped()
    signal newTapped()

    spacing: 12
    topPadding: 8
    bottomPadding: 10

    Loader {
        width: parent.width
        active: root.pageTop !== null
        visible: active
        sourceComponent: root.pageTop
    }

    // The chips wrap onto further lines beside the two buttons, so none lies hidden.
    Item {
        width: parent.width
        height: Math.max(32, chips.y + chips.height)

        WrappingChips {
            id: chips
            objectName: "records-cat-chips"
            anchors.left: parent.left
            anchors.right: manage.left
            anchors.rightMargin: 8
            // The first line centred on the buttons.
            y: (32 - 27) / 2
            items: root.viewState?.chips ?? []
            selectedIndex: root.viewState?.selectedIndex ?? 0
            onSelect: index => root.viewState.selectCategory(index)
        }

        RoundGlassButton {
            id: manage
            objectName: "records-cat-manage"
            anchors.right: newButton.left
            anchors.rightMargin: 8
            y: (32 - height) / 2
            icon: "settings"
            iconSize: 16
            onTapped: root.manageTapped()
        }

        Rectangle {
            id: newButton
            objectName: "records-new"
            anchors.right: parent.right
            y: (32 - height) / 2
            width: newRow.implicitWidth + 22
            height: 30
            radius: 15
            color: Theme.palette.primary
            Accessible.name: "新建"
            Accessible.role: Accessible.Button
            Row {
                id: newRow
                anchors.centerIn: parent
                spacing: 2
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 16; color: "white" }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "新建"; color: "white"; font: Theme.textFont(12.5, 700) }
            }
            TapArea { anchors.fill: parent; onClicked: root.newTapped() }
        }
    }

    GlassContainer {
        objectName: "records-empty"
        visible: root.viewState?.empty ?? false
        width: parent.width
        height: emptyColumn.implicitHeight + 56
        level: GlassLevel.G1
        radius: 18

        Column {
            id: emptyColumn
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 8
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                radius: 26
                color: Theme.withOpacity(Theme.category(root.viewState?.category ?? "").color, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: Theme.category(root.viewState?.category ?? "").icon
                    size: 26
                    color: Theme.category(root.viewState?.category ?? "").color
                }
            }
            Text {
                objectName: "records-empty-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.viewState?.emptyTitle ?? ""
                color: Theme.palette.ink
                font: Theme.textFont(14.5, 700)
                elide: Text.ElideRight
            }
            Text {
                objectName: "records-empty-hint"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: root.viewState?.emptyHint ?? ""
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
                wrapMode: Text.Wrap
            }
        }
    }
}
