pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The middle pane of the desktop file manager, from the top: the due banner, the files waiting
// to be taken in ("待分配"), the breadcrumb, the toolbar (view switch, sort menu, search,
// "收录"), the tag chips and the file area.
Item {
    id: root

    required property FileManagerDesktopState fm
    required property FmFileActions actions

    signal folderMenuRequested(string folderId, real x, real y)
    signal fileMenuRequested(real fileId, real x, real y)
    signal collectRequested()
    signal tagAddRequested()
    signal tagRemoveRequested(string tag)

    Column {
        id: head
        z: 2
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 8

        FmDueBanner {
            width: parent.width
            fm: root.fm
            actions: root.actions
        }

        FmStagingList {
            width: parent.width
            fm: root.fm
            actions: root.actions
        }

        ListView {
            id: crumbs
            objectName: "fm-breadcrumb"
            width: parent.width
            height: 26
            orientation: ListView.Horizontal
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.fm.breadcrumb
            // The open folder, at the end, stays in sight however long the path (once the new
            // path is laid out, and when the pane is resized). Twice: the first lays out the
            // crumbs near the end, whose real widths the second aligns (the list only
            // estimates the widths of crumbs it has not made).
            Timer {
                id: showEnd
                interval: 0
                onTriggered: {
                    crumbs.positionViewAtIndex(crumbs.count - 1, ListView.End);
                    crumbs.positionViewAtIndex(crumbs.count - 1, ListView.End);
                }
            }
            onCountChanged: showEnd.restart()
            onWidthChanged: showEnd.restart()
            delegate: Row {
                id: crumb
                required property var modelData
                required property int index
                readonly property bool last: index === crumbs.count - 1
                height: 26
                spacing: 2
                AppIcon {
                    visible: crumb.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 14
                    color: Theme.palette.inkTertiary
                }
                Text {
                    objectName: "fm-breadcrumb-" + crumb.index
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: crumb.modelData.name
                    color: crumb.last ? Theme.palette.ink : Theme.palette.inkSecondary
                    font: Theme.textFont(13, crumb.last ? 750 : 500)
                    TapArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.fm.selectFolder(crumb.modelData.folderId)
                    }
                }
            }
        }

        // Narrow panes put the search field and "收录" on a second line.
        Item {
            readonly property bool compact: width < 560
            width: parent.width
            height: compact ? 68 : 30

            FmViewSwitch {
                id: viewSwitch
                fm: root.fm
            }
            FmSortMenu {
                id: sortMenu
                anchors.left: viewSwitch.right
                anchors.leftMargin: 8
                fm: root.fm
            }
            Rectangle {
                x: parent.compact ? 0 : sortMenu.x + sortMenu.width + 8
                y: parent.compact ? 38 : 0
                width: collect.x - 8 - x
                height: 30
                radius: 15
                color: Theme.palette.controlFill
                border.width: 1
                border.color: search.activeFocus ? Theme.palette.primary : Theme.palette.hairline
                AppIcon {
                    id: searchIcon
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 16
                    color: Theme.palette.inkTertiary
                }
                OneLineInput {
                    id: search
                    objectName: "fm-search-field"
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 6
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    color: Theme.palette.ink
                    font: Theme.textFont(12.5, 500)
                    selectByMouse: true
                    onTextEdited: root.fm.searchQuery = text
                    FieldHint {
                        input: search
                        anchors.verticalCenter: parent.verticalCenter
                        text: "搜索本文件夹文件名…"
                        font: Theme.textFont(12.5, 500)
                    }
                }
            }
            Rectangle {
                id: collect
                objectName: "fm-collect-btn"
                anchors.right: parent.right
                y: parent.compact ? 38 : 0
                width: collectRow.implicitWidth + 22
                height: 30
                radius: 15
                color: collectArea.containsMouse ? Qt.darker(Theme.palette.primary, 1.08) : Theme.palette.primary
                Row {
                    id: collectRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "add_circle"; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "收录"
                        color: "white"
                        font: Theme.textFont(12.5, 700)
                    }
                }
                TapArea {
                    id: collectArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.collectRequested()
                }
            }
        }

        FmTagChips {
            width: parent.width
            fm: root.fm
            onAddRequested: root.tagAddRequested()
            onRemoveRequested: tag => root.tagRemoveRequested(tag)
        }
    }

    FmFileArea {
        anchors.top: head.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        fm: root.fm
        actions: root.actions
        onFolderMenuRequested: (folderId, x, y) => root.folderMenuRequested(folderId, x, y)
        onFileMenuRequested: (fileId, x, y) => root.fileMenuRequested(fileId, x, y)
    }
}
