pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The phone cabinet (the files mode of the records tab): the header of CabinetViewHeader
// above the files of the current folder or of the search, as a list that scrolls itself.
// Long presses open the folder and file actions; every write and its toast go through
// CabinetActionsState, which lives as long as this view. Needs no properties.
Item {
    id: root

    objectName: "fm-records-view"
    readonly property alias view: cabinet
    readonly property alias actions: actions
    // Space left free under the last row (the narrow layout's tab bar).
    property real bottomSpace: 84
    // Space on both sides of the content; the records page may set 0 when it pads itself.
    property real sideMargin: Math.max(14, (width - 960) / 2)

    // When set, a recording opens through playerRequested (the records screens' player);
    // otherwise in the preview like any other file.
    property bool handlesPlayer: false
    // The page's own top, made at the head of the list's header so that it scrolls with the
    // files (the records tab's title, mode segment and module entries).
    property Component pageTop: null

    // A recording was asked for ("fm-record-btn"); the records page opens its recording sheet.
    signal recordRequested()
    signal playerRequested(real fileId, string name, string path)

    CabinetViewState {
        id: cabinet
        toast: AppToast
        onPreviewRequested: fileId => Providers.navigator.push("/attachment-preview", fileId)
        onPlayerRequested: (fileId, name, path) => {
            if (root.handlesPlayer)
                root.playerRequested(fileId, name, path);
            else
                Providers.navigator.push("/attachment-preview", fileId);
        }
    }
    CabinetActionsState {
        id: actions
        toast: AppToast
        onFolderDeleteAsked: (folderId, name, text) => root.confirmFolderDelete(folderId, name, text)
    }

    function openOverlay(component: Component, properties: var): Item {
        const window = root.Window.window;
        if (!window)
            return null;
        const all = properties;
        all.width = window.contentItem.width;
        all.height = window.contentItem.height;
        return component.createObject(window.contentItem, all) as Item;
    }

    function pickFolder() {
        const sheet = openOverlay(folderSheet, { mode: "pick", currentFolderId: cabinet.currentFolderId }) as CabinetFolderSheet;
        if (sheet)
            sheet.picked.connect((folderId, name) => cabinet.openFolder(folderId));
    }

    function showFolderActions(folderId: string) {
        const folder = actions.folderSnapshot(folderId);
        if (!folder.id)
            return;
        const sheet = openOverlay(actionsSheet, {
            objectName: "fm-folder-actions", title: folder.title, subtitle: "文件夹操作", rows: actions.folderActions(folder)
        }) as CabinetActionsSheet;
        if (!sheet)
            return;
        sheet.chosen.connect(action => {
            if (action === "newsub")
                root.askFolderName(folder.id, "", "");
            else if (action === "rename")
                root.askFolderName("", folder.id, folder.name);
            else if (action === "red")
                actions.toggleFolderRed(folder.id, folder.red);
            else if (action === "move")
                root.showMovePicker(0, folder.id);
            else if (action === "delete")
                actions.askDeleteFolder(folder.id, folder.name);
        });
    }

    function showFileActions(fileId: real) {
        const file = actions.fileSnapshot(fileId);
        if (!file.name)
            return;
        const sheet = openOverlay(actionsSheet, {
            objectName: "fm-file-actions", title: file.name, subtitle: "文件操作", rows: actions.fileActions(file)
        }) as CabinetActionsSheet;
        if (!sheet)
            return;
        sheet.chosen.connect(action => {
            if (action === "open")
                cabinet.openFile(file.id);
            else if (action === "rename")
                root.askFileName(file);
            else if (action === "star")
                actions.toggleStar(file.id, file.starred);
            else if (action === "red")
                actions.toggleRed(file.id, file.red);
            else if (action === "move")
                root.showMovePicker(file.id, "");
            else if (action === "due")
                root.showDueSheet(file);
            else if (action === "delete")
                root.confirmFileDelete(file);
        });
    }

    // Creates a folder under parentId, or renames renameId.
    function askFolderName(parentId: string, renameId: string, initialName: string) {
        const dialog = openOverlay(nameDialog, {
            title: renameId.length > 0 ? "重命名文件夹" : "新建文件夹", name: initialName, hint: "文件夹名称（同级可重名）"
        }) as CabinetNameDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            const name = dialog.name;
            dialog.destroy();
            if (!yes)
                return;
            if (renameId.length > 0)
                actions.renameFolder(renameId, name);
            else
                actions.createFolder(parentId, name);
        });
        dialog.ask();
    }

    function askFileName(file: var) {
        const dialog = openOverlay(nameDialog, { title: "重命名文件", name: file.name, hint: "", okText: "确定" }) as CabinetNameDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            const name = dialog.name;
            dialog.destroy();
            if (yes)
                actions.renameFile(file.id, file.name, name);
        });
        dialog.ask();
    }

    function showMovePicker(fileId: real, folderId: string) {
        const sheet = openOverlay(folderSheet, { mode: "move", movingFolderId: folderId }) as CabinetFolderSheet;
        if (!sheet)
            return;
        sheet.picked.connect((targetId, name) => {
            if (folderId.length > 0)
                actions.moveFolder(folderId, targetId, name);
            else
                actions.moveFile(fileId, targetId, name);
        });
    }

    function showDueSheet(file: var) {
        const sheet = openOverlay(dueSheet, { fileId: file.id, fileName: file.name, due: file.due, done: file.done }) as PhoneDueSheet;
        if (!sheet)
            return;
        sheet.dueChosen.connect(day => actions.setDueDate(file.id, day));
        sheet.doneToggled.connect(() => actions.toggleDone(file.id, file.done, file.name));
        sheet.cleared.connect(() => actions.clearDueDate(file.id));
    }

    function confirmFolderDelete(folderId: string, name: string, text: string) {
        const dialog = openOverlay(deleteDialog, { title: "删除文件夹", text: text, okKey: "fm-delete-folder-ok" }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                actions.deleteFolder(folderId, name);
        });
        dialog.ask();
    }

    function confirmFileDelete(file: var) {
        const dialog = openOverlay(deleteDialog, {
            title: "删除文件", text: actions.deleteFilePrompt(file.name), okKey: "fm-delete-file-ok"
        }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                actions.deleteFile(file.id);
        });
        dialog.ask();
    }

    function showSortMenu(anchor: Item) {
        const window = root.Window.window;
        if (!window)
            return;
        const at = anchor.mapToItem(window.contentItem, anchor.width - 176, anchor.height + 4);
        const menu = openOverlay(sortMenu, { options: cabinet.sortOptions, menuX: at.x, menuY: at.y, opener: anchor }) as CabinetSortMenu;
        if (menu)
            menu.chosen.connect(name => cabinet.setSort(name));
    }

    // The breadcrumb, tool bar and folder content, made by the list as its header (a header
    // declared in this file would not be made, see the note in TasksPage.qml).
    readonly property Component header: Qt.createComponent("CabinetViewHeader.qml")

    // The header grows once the view is known and with its sections; the list stays at its top
    // while it has not been scrolled away from it.
    property real headerHeight: 0
    function keepTop(header: Item) {
        const atTop = list.contentY <= -root.headerHeight + 1;
        root.headerHeight = header.height;
        if (atTop)
            list.contentY = -header.height;
    }

    function setUpHeader(item: var) {
        const header = item as CabinetViewHeader;
        if (!header)
            return;
        root.headerHeight = header.height;
        header.heightChanged.connect(() => root.keepTop(header));
        header.width = Qt.binding(() => list.width);
        header.pageTop = Qt.binding(() => root.pageTop);
        header.view = cabinet;
        header.pickFolderRequested.connect(root.pickFolder);
        header.folderActionsRequested.connect(root.showFolderActions);
        header.recordRequested.connect(root.recordRequested);
        header.addRequested.connect(() => root.openOverlay(collectSheet, { defaultTags: [], folderId: cabinet.currentFolderId }));
        header.sortMenuRequested.connect(root.showSortMenu);
        header.fileOpenRequested.connect(fileId => cabinet.openFile(fileId));
        header.duePreviewRequested.connect(fileId => cabinet.openFilePreview(fileId));
        header.dueDoneRequested.connect(fileId => cabinet.finishFile(fileId));
        header.newFolderRequested.connect(() => root.askFolderName(cabinet.currentFolderId, "", ""));
        header.takeInRequested.connect(stagedId => cabinet.takeIn(stagedId));
    }

    Component { id: folderSheet; CabinetFolderSheet {} }
    Component { id: actionsSheet; CabinetActionsSheet {} }
    Component { id: nameDialog; CabinetNameDialog {} }
    Component { id: dueSheet; PhoneDueSheet {} }
    Component { id: sortMenu; CabinetSortMenu {} }
    Component { id: collectSheet; CollectSheet {} }
    Component {
        id: deleteDialog
        AppConfirmDialog {
            okText: "删除"
            cancelKey: "fm-delete-cancel"
        }
    }

    ListView {
        id: list
        objectName: "fm-file-list"
        anchors.fill: parent
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: root.sideMargin
        clip: true
        reuseItems: true
        bottomMargin: root.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        model: cabinet.files
        header: root.header
        onHeaderItemChanged: root.setUpHeader(headerItem)
        delegate: CabinetFileRow {
            // The row's own properties take the model's roles of the same names.
            required fileId
            required name
            required red
            required starred
            required typeLabel
            required typeColor
            required meta
            required badgeText
            required badgeKind
            required localOnly
            width: list.width
            onTapped: cabinet.openFile(fileId)
            onLongPressed: root.showFileActions(fileId)
        }
    }
}
