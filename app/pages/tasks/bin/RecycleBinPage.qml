pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ledra

// The route "/recycle-bin": the deleted tasks, newest deletion first, each with its days
// left, a restore and a remove-for-good pill; a tap on a task opens its read-only preview.
// Opening the page purges what has been in the bin for more than 30 days.
AppPageBackground {
    id: root
    objectName: "recycle-bin-page"
    safeArea: true

    // Removal asked for and waiting for the dialog's answer.
    property real pendingPurge: 0

    function openPreview(id: real) {
        const stack = root.StackView.view;
        if (stack) {
            stack.push(Qt.resolvedUrl("RecycleBinPreviewPage.qml"), { taskId: id });
            return;
        }
        previewPage.createObject(root, { taskId: id, width: root.width, height: root.height, overlay: true });
    }

    function askPurge(id: real) {
        root.pendingPurge = id;
        purgeDialog.text = bin.purgeQuestion(id);
        purgeDialog.ask();
    }

    RecycleBinState {
        id: bin
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
    }

    Component {
        id: previewPage
        RecycleBinPreviewPage {}
    }

    CompactTopBar {
        id: topBar
        x: 8
        y: 6
        width: parent.width - 16
        title: "回收站"
        subtitle: "删除 30 天内可恢复 · 超期自动清除"
        hasBack: true
        onBack: Providers.navigator.pop()
    }

    SectionHeader {
        id: sectionHead
        objectName: "recycle-section"
        anchors.top: topBar.bottom
        width: list.width
        x: list.x
        title: "按删除时间"
        subtitle: bin.sectionTrailing
    }

    Column {
        objectName: "recycle-empty"
        visible: bin.count === 0
        anchors.top: sectionHead.bottom
        anchors.topMargin: 48
        width: list.width
        x: list.x
        spacing: 10
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "auto_delete"
            size: 56
            color: Theme.palette.muted
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "回收站是空的"
            color: Theme.palette.ink
            font: Theme.textFont(15, 700)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "删除的任务会在这里保留 30 天，随时可恢复"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 400)
        }
    }

    ListView {
        id: list
        objectName: "recycle-list"
        visible: bin.count > 0
        anchors.top: sectionHead.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        width: Math.min(parent.width - 24, 720)
        x: (parent.width - width) / 2
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 24
        model: bin.rows
        delegate: RecycleBinRow {
            width: list.width
            onPreviewTapped: id => root.openPreview(id)
            onRestoreTapped: id => bin.restore(id)
            onPurgeTapped: id => root.askPurge(id)
        }
    }

    AppConfirmDialog {
        id: purgeDialog
        objectName: "recycle-purge-dialog"
        title: "彻底删除"
        okText: "彻底删除"
        cancelKey: "recycle-purge-cancel"
        okKey: "recycle-purge-ok"
        onAnswered: yes => {
            if (yes)
                bin.removeForGood(root.pendingPurge);
            root.pendingPurge = 0;
        }
    }
}
