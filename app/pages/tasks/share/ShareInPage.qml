pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The route "/share-in": files shared into the application wait here, each to be attached to
// a task through the task picker, or removed.
AppPageBackground {
    id: root
    objectName: "share-in-page"
    safeArea: true

    function pickTask(itemId: string) {
        const picker = taskPicker.createObject(root, { pageState: inbox, width: root.width, height: root.height }) as ShareInTaskPicker;
        picker.picked.connect(taskId => inbox.attachTo(itemId, taskId));
    }

    ShareInPageState {
        id: inbox
        onToastRequested: (message, icon) => AppToast.show(message, { icon: icon })
    }

    Component {
        id: taskPicker
        ShareInTaskPicker {}
    }

    CompactTopBar {
        id: topBar
        x: 8
        y: 6
        width: parent.width - 16
        title: "外来文件暂存区"
        subtitle: "微信/系统分享进来的文件落在这里"
        hasBack: true
        onBack: Providers.navigator.pop()
    }

    Column {
        objectName: "share-in-empty"
        visible: inbox.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "inbox"
            size: 52
            color: Theme.palette.muted
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "暂无外来文件"
            color: Theme.palette.ink
            font: Theme.textFont(15, 700)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "在微信里打开文件 →「用其他应用打开」→ Ombrel，文件就会出现在这里"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 400)
        }
    }

    Rectangle {
        id: hint
        objectName: "share-in-hint"
        visible: inbox.count > 0
        anchors.top: topBar.bottom
        width: list.width
        x: list.x
        height: hintText.implicitHeight + 20
        radius: 12
        color: Theme.withOpacity(Theme.palette.primary, 0.06)
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.25)
        Text {
            id: hintText
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: "文件保存在本机暂存区，可挂到任务附件；暂不挂载将留在这里待分配（卸载应用才会清除）"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(11.5, 400)
        }
    }

    ListView {
        id: list
        objectName: "share-in-list"
        visible: inbox.count > 0
        anchors.top: hint.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: Math.min(parent.width - 24, 720)
        x: (parent.width - width) / 2
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 24
        model: inbox.items
        delegate: ShareInTile {
            width: list.width
            onAttachTapped: id => root.pickTask(id)
            onRemoveTapped: id => inbox.remove(id)
        }
    }
}
