pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The flat cabinet list of the page "/cabinet": search, tag chips, the count and the add
// buttons above every cabinet file as an attachment row, or the empty state. A tap on a row
// opens its preview, its "标签" pill the tag editor; a long press on a tag chip asks to remove
// that tag. The logic lives in CabinetFlatViewState.
Item {
    id: root

    objectName: "cabinet-flat-view"
    readonly property alias view: flat
    property real bottomSpace: 24

    CabinetFlatViewState { id: flat }

    function openOverlay(component: Component, properties: var): Item {
        const window = root.Window.window;
        if (!window)
            return null;
        const all = properties;
        all.width = window.contentItem.width;
        all.height = window.contentItem.height;
        return component.createObject(window.contentItem, all) as Item;
    }

    function addTag() {
        const dialog = openOverlay(addTagDialog, {}) as CabinetTagNameDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            const name = dialog.name;
            dialog.destroy();
            if (yes)
                flat.addTag(name);
        });
        dialog.ask();
    }

    function removeTag(name: string) {
        const dialog = openOverlay(removeTagDialog, { text: flat.removePrompt(name) }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                flat.removeTag(name);
        });
        dialog.ask();
    }

    function editTags(fileId: real) {
        const dialog = openOverlay(tagsDialog, { attachmentId: fileId }) as AttachmentTagsDialog;
        if (!dialog)
            return;
        dialog.answered.connect(() => dialog.destroy());
        dialog.ask();
    }

    // The search, chips and add row, made by the list as its header (a header declared in
    // this file would not be made, see the note in TasksPage.qml).
    readonly property Component header: Qt.createComponent("CabinetFlatHeader.qml")

    // The list stays at its top while the header grows, unless it was scrolled away.
    property real headerHeight: 0
    function keepTop(header: Item) {
        const atTop = list.contentY <= -root.headerHeight + 1;
        root.headerHeight = header.height;
        if (atTop)
            list.contentY = -header.height;
    }

    function setUpHeader(item: var) {
        const header = item as CabinetFlatHeader;
        if (!header)
            return;
        root.headerHeight = header.height;
        header.heightChanged.connect(() => root.keepTop(header));
        header.width = Qt.binding(() => list.width);
        header.view = flat;
        header.addTagRequested.connect(root.addTag);
        header.removeTagRequested.connect(root.removeTag);
        header.collectRequested.connect(() => root.openOverlay(collectSheet, { defaultTags: flat.defaultTags, folderId: "" }));
    }

    Component { id: addTagDialog; CabinetTagNameDialog {} }
    Component {
        id: removeTagDialog
        AppConfirmDialog {
            objectName: "cabinet-remove-tag-dialog"
            title: "删除标签"
            okText: "删除"
            okKey: "cabinet-remove-tag-ok"
            cancelKey: "cabinet-remove-tag-cancel"
        }
    }
    Component { id: tagsDialog; AttachmentTagsDialog {} }
    Component { id: collectSheet; CollectSheet {} }

    ListView {
        id: list
        objectName: "cabinet-files"
        anchors.fill: parent
        clip: true
        reuseItems: true
        bottomMargin: root.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        model: flat.files
        header: root.header
        onHeaderItemChanged: root.setUpHeader(headerItem)
        delegate: AttachmentRow {
            required property real fileId
            // The row's own properties take the model's roles of the same names.
            required name
            required dateText
            required tags
            required thumbUrl
            width: list.width
            attachmentId: fileId
            tagEditable: true
            onTapped: Providers.navigator.push("/attachment-preview", fileId)
            onTagTapped: root.editTags(fileId)
        }
    }

    Column {
        objectName: "cabinet-empty"
        visible: flat.empty && !flat.loading
        y: (list.headerItem ? list.headerItem.height : 0) + 40
        width: parent.width
        spacing: 6
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "folder_copy"; size: 32; color: Theme.palette.inkTertiary }
        Text {
            objectName: "cabinet-empty-title"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: flat.emptyTitle
            color: Theme.palette.ink
            font: Theme.textFont(13, 600)
        }
        Text {
            objectName: "cabinet-empty-hint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: flat.emptyHint
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
        }
    }
}
