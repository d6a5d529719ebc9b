pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The desktop file cabinet: the folder tree (260 wide), the file list of the selected folder
// and the detail pane of the selected file (320 wide), divided by hairlines. The state lives in
// FileManagerDesktopState over the file manager's view state (FmViewState); the menus and
// dialogs sit over the whole window.
Item {
    id: root

    objectName: "fm-desktop-view"
    readonly property alias state: fm
    readonly property alias actions: actions
    // Where the menus and dialogs are drawn: the whole window when there is one.
    readonly property Item overlayHost: root.Window.window ? root.Window.window.contentItem : root

    FileManagerDesktopState { id: fm }

    // Files dropped on the window or pasted while the file manager is shown go into the open
    // folder.
    FmFileDropState {
        id: drops
        folderId: fm.selectedFolderId
        folderName: fm.selectedFolderName
        toast: AppToast
    }

    FmFileActions {
        id: actions
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
        onPlayerRequested: (name, path) => RecordSheets.showRecordingPlayerSheet(root, name, path)
        onDeleteFolderAsked: (folderId, name, folders, files) => deleteFolderDialog.open(folderId, name, folders, files)
    }

    // Below 960 wide the detail pane leaves the row and slides over the list while a file is
    // selected (the desktop shell's middle column often leaves less than three panes need).
    readonly property bool wide: width >= 960
    readonly property real treeWidth: wide ? 260 : (width < 720 ? 180 : 220)

    Row {
        anchors.fill: parent

        FmFolderTreePane {
            width: root.treeWidth
            height: parent.height
            fm: fm
            onNewFolderRequested: nameDialog.openCreate(fm.selectedFolderId)
            onFolderMenuRequested: (folderId, x, y) => root.openFolderMenu(folderId, x, y)
        }
        Rectangle { width: 1; height: parent.height; color: Theme.palette.hairline }
        FmFileListPane {
            width: parent.width - root.treeWidth - 1 - (root.wide ? 321 : 0)
            height: parent.height
            fm: fm
            actions: actions
            onFolderMenuRequested: (folderId, x, y) => root.openFolderMenu(folderId, x, y)
            onFileMenuRequested: (fileId, x, y) => root.openFileMenu(fileId, x, y)
            onCollectRequested: collect.visible = true
            onTagAddRequested: tagDialogs.openAdd()
            onTagRemoveRequested: tag => tagDialogs.openRemove(tag)
        }
        Rectangle { visible: root.wide; width: 1; height: parent.height; color: Theme.palette.hairline }
    }

    Rectangle {
        id: detailHolder
        anchors.right: parent.right
        width: 320
        height: parent.height
        visible: root.wide || fm.selectedFileId >= 0
        // Over the list the drawer needs an opaque ground: the page's own first colour.
        color: root.wide ? "transparent" : Theme.palette.pageGradient.first
        border.width: root.wide ? 0 : 1
        border.color: Theme.palette.glass3Border
        radius: root.wide ? 0 : 14

        Rectangle {
            visible: !root.wide
            anchors.fill: parent
            radius: parent.radius
            color: Theme.palette.glass3Fill
        }

        DesktopFileDetailPane {
            anchors.fill: parent
            actions: actions
            onDueDialogRequested: fileId => dueDialog.open(fileId)
        }
        AppIcon {
            objectName: "fm-detail-close"
            visible: !root.wide
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            name: "close"
            size: 18
            color: Theme.palette.inkSecondary
            TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: fm.selectFile(-1) }
        }
    }

    // ---- Menus ----

    property string menuFolderId
    property real menuFileId: -1

    function openFolderMenu(folderId, x, y) {
        menuFolderId = folderId;
        const red = fm.folderRed(folderId);
        folderMenu.open([
            { value: "newSub", icon: "create_new_folder", label: "新建子文件夹" },
            { value: "rename", icon: "drive_file_rename_outline", label: "重命名" },
            { value: "red", icon: "flag", label: red ? "取消标红" : "标红置顶" },
            { value: "move", icon: "drive_file_move", label: "移动到…" },
            { value: "delete", icon: "delete_outline", label: "删除", danger: true }
        ], x, y, 200);
    }

    function openFileMenu(fileId, x, y) {
        menuFileId = fileId;
        const row = fm.fileInfo(fileId);
        fileMenu.open([
            { value: "open", icon: "open_in_new", label: "打开" },
            { value: "star", icon: row.star ? "star" : "star_border", label: row.star ? "移出常用" : "加入常用（星标）" },
            { value: "red", icon: "flag", label: row.red ? "取消标红" : "标红置顶" },
            { value: "move", icon: "drive_file_move", label: "移动到…" },
            { value: "due", icon: "alarm", label: "设置办理期限…" },
            { value: "tags", icon: "label", label: "编辑标签" },
            { value: "delete", icon: "delete_outline", label: "删除", danger: true }
        ], x, y, 220);
    }

    FmContextMenu {
        id: folderMenu
        objectName: "fm-folder-menu"
        parent: root.overlayHost
        opener: root
        onChosen: value => {
            const id = root.menuFolderId;
            const name = fm.folderDisplayName(id);
            if (value === "newSub")
                nameDialog.openCreate(id);
            else if (value === "rename")
                nameDialog.openRename(id, name);
            else if (value === "red")
                actions.toggleFolderRed(id);
            else if (value === "move")
                moveDialog.openForFolder(id, name);
            else if (value === "delete")
                actions.askDeleteFolder(id);
        }
    }

    FmContextMenu {
        id: fileMenu
        objectName: "fm-file-menu"
        parent: root.overlayHost
        opener: root
        onChosen: value => {
            const id = root.menuFileId;
            const row = fm.fileInfo(id);
            if (value === "open")
                actions.openFile(id);
            else if (value === "star")
                actions.toggleStar(id);
            else if (value === "red")
                actions.toggleRed(id);
            else if (value === "move")
                moveDialog.openForFile(id, row.name);
            else if (value === "due")
                dueDialog.open(id);
            else if (value === "tags")
                tagsDialog.openFor(id);
            else if (value === "delete")
                deleteFileDialog.openFor(id, row.name);
        }
    }

    // ---- Dialogs ----

    FmFolderNameDialog {
        id: nameDialog
        parent: root.overlayHost
        fm: fm
        actions: actions
    }

    FmMoveDialog {
        id: moveDialog
        parent: root.overlayHost
        actions: actions
    }

    FmDueDialog {
        id: dueDialog
        parent: root.overlayHost
        actions: actions
    }

    AppConfirmDialog {
        id: deleteFolderDialog
        parent: root.overlayHost
        objectName: "fm-delete-folder-dialog"
        property string folderId
        property bool nonEmpty: false
        title: "删除文件夹"
        okText: "删除"
        okKey: "fm-delete-folder-ok"
        cancelKey: "fm-delete-folder-cancel"
        function open(id, name, folders, files) {
            folderId = id;
            nonEmpty = folders > 1 || files > 0;
            text = "将删除文件夹「" + name + "」及其全部内容：" + folders + " 个文件夹、" + files + " 个文件。";
            ask();
        }
        onAnswered: yes => {
            if (yes)
                actions.deleteFolder(folderId);
        }
        Text {
            objectName: "fm-delete-folder-warning"
            visible: deleteFolderDialog.nonEmpty
            width: parent ? Math.min(parent.width, 320) : 320
            wrapMode: Text.Wrap
            text: "注意：该文件夹非空，删除后其中的子文件夹与文件将一并删除。"
            color: Theme.palette.danger
            font: Theme.textFont(12, 600)
        }
    }

    AppConfirmDialog {
        id: deleteFileDialog
        parent: root.overlayHost
        objectName: "fm-delete-file-dialog"
        property real fileId: -1
        title: "删除文件"
        okText: "删除"
        okKey: "fm-delete-file-ok"
        cancelKey: "fm-delete-file-cancel"
        function openFor(id, name) {
            fileId = id;
            text = "将删除文件「" + name + "」。删除后云端同步删除，不可恢复。";
            ask();
        }
        onAnswered: yes => {
            if (yes)
                actions.deleteFile(fileId);
        }
    }

    FmTagDialogs {
        id: tagDialogs
        parent: root.overlayHost
        actions: actions
    }

    AttachmentTagsDialog {
        id: tagsDialog
        parent: root.overlayHost
        function openFor(id) {
            attachmentId = id;
            ask();
        }
    }

    CollectSheet {
        id: collect
        parent: root.overlayHost
        anchors.fill: parent
        visible: false
        defaultTags: fm.tagFilter.length > 0 ? [fm.tagFilter] : []
        // Into the folder open in the list, as the phone's cabinet does.
        folderId: fm.selectedFolderId
    }

    TaskDetailDropScrim {
        objectName: "fm-drop-scrim"
        anchors.fill: parent
        radius: 14
        shown: drops.dropHover
        label: "松开，放入「" + fm.selectedFolderName + "」"
    }
}
