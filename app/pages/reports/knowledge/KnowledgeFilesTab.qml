pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The gathered files: the note, search, chips and count above the list of files, or the empty
// state when none is left.
Item {
    id: root

    property KnowledgeViewState view
    property real bottomSpace: 84

    signal fileTapped(real fileId)

    // An empty search field, the list and the chips at their starts.
    function restart() {
        header.clearSearch();
        files.positionViewAtBeginning();
    }

    KnowledgeHeader {
        id: header
        width: parent.width
        view: root.view
    }

    ListView {
        id: files
        objectName: "knowledge-files"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        reuseItems: true
        spacing: 8
        bottomMargin: root.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        model: root.view ? root.view.files : null
        delegate: KnowledgeFileRow {
            width: files.width
            onTapped: function(fileId) { root.fileTapped(fileId); }
        }
    }

    Column {
        objectName: "knowledge-empty"
        visible: root.view !== null && root.view.empty && !root.view.loading
        anchors.top: files.top
        width: parent.width
        topPadding: 30
        spacing: 8
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "folder_open"; size: 44; color: Theme.palette.inkTertiary }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "知识库还是空的"
            color: Theme.palette.ink
            font: Theme.textFont(14, 700)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "任务里传附件、模块记录添加附件、或给文件柜文件打「依据」标签后会自动出现"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
    }
}
