pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The top of the phone cabinet, above its file rows (the list's header): the page's own top
// when given (the records tab's title, mode segment and module entries), the breadcrumb with
// the record and add buttons, the search field with the sort button; then, outside a search,
// the starred files, the due card, "新建文件夹", the staged shared-in files (at the root) and
// the subfolder chips; last the files' section title or the empty notice.
Column {
    id: root

    // Set by the view once the list has made its header, hence the guards below.
    property CabinetViewState view: null
    readonly property bool searching: view !== null && view.searching
    property Component pageTop: null

    signal pickFolderRequested()
    signal folderActionsRequested(string folderId)
    signal recordRequested()
    signal addRequested()
    signal sortMenuRequested(Item anchor)
    signal fileOpenRequested(real fileId)
    signal duePreviewRequested(real fileId)
    signal dueDoneRequested(real fileId)
    signal newFolderRequested()
    signal takeInRequested(string stagedId)

    spacing: 10
    topPadding: 6
    bottomPadding: 6

    // The kept search text shows in the field once the view is known.
    onViewChanged: if (view) search.text = view.searchText

    Loader {
        width: parent.width
        active: root.pageTop !== null
        visible: active
        sourceComponent: root.pageTop
    }

    // Top row: breadcrumb, record, add.
    Item {
        width: parent.width
        height: 36
        Rectangle {
            objectName: "fm-breadcrumb"
            anchors.left: parent.left
            anchors.right: recordButton.left
            anchors.rightMargin: 8
            height: parent.height
            radius: 18
            color: Theme.palette.glass2Fill
            border.width: 1
            border.color: Theme.palette.glass2Border
            AppIcon { id: crumbIcon; x: 12; anchors.verticalCenter: parent.verticalCenter; name: "folder"; size: 16; color: Theme.palette.primary }
            Text {
                objectName: "fm-breadcrumb-text"
                anchors.left: crumbIcon.right
                anchors.leftMargin: 6
                anchors.right: treeIcon.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideLeft
                textFormat: Text.PlainText
                text: root.view ? root.view.breadcrumbText : ""
                color: Theme.palette.ink
                font: Theme.textFont(13, 700)
            }
            AppIcon { id: treeIcon; anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; name: "account_tree"; size: 16; color: Theme.palette.inkTertiary }
            TapArea {
                anchors.fill: parent
                onClicked: root.pickFolderRequested()
                onPressAndHold: if (root.view) root.folderActionsRequested(root.view.currentFolderId)
            }
        }
        Rectangle {
            id: recordButton
            objectName: "fm-record-btn"
            anchors.right: addButton.left
            anchors.rightMargin: 6
            width: 36
            height: 36
            radius: 18
            color: Theme.withOpacity(Theme.palette.success, 0.12)
            AppIcon { anchors.centerIn: parent; name: "mic"; size: 18; color: Theme.palette.success }
            TapArea { anchors.fill: parent; onClicked: root.recordRequested() }
        }
        Rectangle {
            id: addButton
            objectName: "fm-add-btn"
            anchors.right: parent.right
            width: addRow.implicitWidth + 22
            height: 36
            radius: 18
            color: Theme.palette.primary
            Row {
                id: addRow
                anchors.centerIn: parent
                spacing: 3
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 16; color: "white" }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "添加"; color: "white"; font: Theme.textFont(13, 700) }
            }
            TapArea { anchors.fill: parent; onClicked: root.addRequested() }
        }
    }

    // Tool bar: search and sort.
    Item {
        width: parent.width
        height: 32
        Rectangle {
            anchors.left: parent.left
            anchors.right: sortButton.left
            anchors.rightMargin: 8
            height: 32
            radius: 16
            color: Theme.palette.controlFill
            border.width: 1
            border.color: search.activeFocus ? Theme.palette.primary : Theme.palette.hairline
            AppIcon { id: searchIcon; x: 10; anchors.verticalCenter: parent.verticalCenter; name: "search"; size: 15; color: Theme.palette.inkTertiary }
            OneLineInput {
                id: search
                objectName: "fm-records-search"
                anchors.left: searchIcon.right
                anchors.leftMargin: 6
                anchors.right: clearMark.visible ? clearMark.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.palette.ink
                font: Theme.textFont(12.5, 500)
                clip: true
                selectByMouse: true
                onTextChanged: if (root.view && root.view.searchText !== text) root.view.searchText = text
            }
            FieldHint {
                input: search
                anchors.fill: search
                text: "搜索文件名…"
                font: search.font
                verticalAlignment: Text.AlignVCenter
            }
            AppIcon {
                id: clearMark
                objectName: "fm-records-search-clear"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text.length > 0
                name: "close"
                size: 14
                color: Theme.palette.inkTertiary
                TapArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: search.text = ""
                }
            }
        }
        Rectangle {
            id: sortButton
            objectName: "fm-records-sort-btn"
            anchors.right: parent.right
            width: sortRow.implicitWidth + 18
            height: 32
            radius: 16
            color: Theme.palette.controlFill
            border.width: 1
            border.color: Theme.palette.hairline
            Row {
                id: sortRow
                anchors.centerIn: parent
                spacing: 3
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "sort"; size: 15; color: Theme.palette.inkSecondary }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.view ? root.view.sortLabel : ""
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12, 600)
                }
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_drop_down"; size: 16; color: Theme.palette.inkSecondary }
            }
            TapArea { anchors.fill: parent; onClicked: root.sortMenuRequested(sortButton) }
        }
    }

    // Starred files.
    Column {
        width: parent.width
        spacing: 6
        visible: !root.searching && root.view !== null && root.view.starCount > 0
        Row {
            spacing: 4
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "star"; size: 14; color: "#FFF5B301" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: "常用 " + (root.view ? root.view.starCount : 0)
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 700)
            }
        }
        ListView {
            id: stars
            objectName: "fm-star-strip"
            width: parent.width
            height: 64
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.view ? root.view.starred : null
            delegate: Rectangle {
                id: card
                required property real fileId
                required property string name
                required property string typeLabel
                required property color typeColor
                objectName: "fm-star-card-" + card.fileId
                width: 132
                height: 64
                radius: 12
                color: Theme.palette.glass2Fill
                border.width: 1
                border.color: Theme.palette.hairline
                CabinetTypeBlock { id: starTile; x: 8; y: 8; size: 22; label: card.typeLabel; tone: card.typeColor }
                Text {
                    anchors.left: starTile.right
                    anchors.leftMargin: 6
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    y: 8
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: card.name
                    color: Theme.palette.ink
                    font: Theme.textFont(11.5, 600)
                }
                TapArea { anchors.fill: parent; onClicked: root.fileOpenRequested(card.fileId) }
            }
        }
    }

    PhoneDueCard {
        width: parent.width
        visible: !root.searching && root.view !== null && root.view.overdueCount + root.view.soonCount > 0
        view: root.view
        onOpenTapped: fileId => root.duePreviewRequested(fileId)
        onDoneTapped: fileId => root.dueDoneRequested(fileId)
    }

    Rectangle {
        objectName: "fm-newfolder-btn"
        visible: !root.searching
        width: newFolderRow.implicitWidth + 24
        height: 30
        radius: 15
        color: Theme.withOpacity(Theme.palette.primary, 0.1)
        Row {
            id: newFolderRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "create_new_folder"; size: 15; color: Theme.palette.primary }
            Text { anchors.verticalCenter: parent.verticalCenter; text: "新建文件夹"; color: Theme.palette.primary; font: Theme.textFont(12, 700) }
        }
        TapArea { anchors.fill: parent; onClicked: root.newFolderRequested() }
    }

    // Files shared into the program, waiting at the root.
    Column {
        objectName: "fm-staging-section"
        width: parent.width
        spacing: 6
        visible: !root.searching && root.view !== null && root.view.currentFolderId === "cabinet-root"
                 && root.view.staging.length > 0
        Text {
            textFormat: Text.PlainText
            text: root.view ? root.view.stagingTitle : ""
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 700)
        }
        Repeater {
            model: root.view ? root.view.staging : []
            delegate: Rectangle {
                id: staged
                required property var modelData
                objectName: "fm-stage-row-" + staged.modelData.id
                width: parent.width
                height: 48
                radius: 12
                color: Theme.palette.glass2Fill
                border.width: 1
                border.color: Theme.palette.hairline
                AppIcon { id: inbox; x: 10; anchors.verticalCenter: parent.verticalCenter; name: "inbox"; size: 20; color: Theme.palette.primary }
                Column {
                    anchors.left: inbox.right
                    anchors.leftMargin: 8
                    anchors.right: takeIn.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: staged.modelData.name
                        color: Theme.palette.ink
                        font: Theme.textFont(12.5, 600)
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: staged.modelData.sizeText + " · 待分配"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(10.5, 500)
                    }
                }
                Rectangle {
                    id: takeIn
                    objectName: "fm-stage-takein-" + staged.modelData.id
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52
                    height: 28
                    radius: 14
                    color: Theme.palette.primary
                    Text { anchors.centerIn: parent; text: "入库"; color: "white"; font: Theme.textFont(12, 700) }
                    TapArea { anchors.fill: parent; onClicked: root.takeInRequested(staged.modelData.id) }
                }
            }
        }
    }

    // Subfolders.
    Column {
        width: parent.width
        spacing: 6
        visible: !root.searching && root.view !== null && root.view.subfolders.length > 0
        Text {
            textFormat: Text.PlainText
            text: root.view ? root.view.subfoldersTitle : ""
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 700)
        }
        ListView {
            objectName: "fm-folder-chips"
            width: parent.width
            height: 32
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.view ? root.view.subfolders : []
            delegate: Rectangle {
                id: chip
                required property var modelData
                readonly property color tone: chip.modelData.red ? Theme.palette.danger : Theme.palette.primary
                objectName: "fm-folder-chip-" + chip.modelData.id
                width: chipRow.implicitWidth + 22
                height: 32
                radius: 16
                color: Theme.withOpacity(chip.tone, 0.1)
                border.width: 1
                border.color: Theme.withOpacity(chip.tone, 0.3)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "folder"; size: 15; color: chip.tone }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: chip.modelData.name
                        color: chip.tone
                        font: Theme.textFont(12, 700)
                    }
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: if (root.view) root.view.openFolder(chip.modelData.id)
                    onPressAndHold: root.folderActionsRequested(chip.modelData.id)
                }
            }
        }
    }

    Text {
        objectName: "fm-files-title"
        visible: root.view !== null && !root.view.folderEmpty && !root.view.searchEmpty
        textFormat: Text.PlainText
        text: root.view ? root.view.filesTitle : ""
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11.5, 700)
    }

    Column {
        objectName: "fm-search-empty"
        visible: root.view !== null && root.view.searchEmpty
        width: parent.width
        topPadding: 24
        spacing: 6
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "search_off"; size: 32; color: Theme.palette.inkTertiary }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.view ? root.view.searchEmptyText : ""
            color: Theme.palette.ink
            font: Theme.textFont(13, 600)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "换个关键词试试（搜索范围：全部文件夹的文件名）"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
        }
    }

    Column {
        objectName: "fm-empty"
        visible: root.view !== null && !root.searching && root.view.folderEmpty
        width: parent.width
        topPadding: 24
        spacing: 6
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "folder_open"; size: 32; color: Theme.palette.inkTertiary }
        Text {
            objectName: "fm-empty-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.view ? root.view.emptyTitle : ""
            color: Theme.palette.ink
            font: Theme.textFont(13, 600)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.view ? root.view.emptyHint : ""
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
        }
    }
}
