import QtQuick
import Ledra

// The body of the knowledge page (also shown in the desktop detail pane): the tabs 附件归集
// and 文档模板. The first lists the gathered files under a note, the search field, the filter
// chips and the count; the second is the document template panel.
Item {
    id: root

    objectName: "knowledge-view"
    readonly property alias view: view
    // Space left free under the last line (the narrow layout's tab bar).
    property real bottomSpace: 84
    readonly property real sideMargin: width >= 720 ? 24 : 14

    signal fileTapped(int fileId)

    KnowledgeViewState { id: view }

    Row {
        id: tabs
        x: root.sideMargin
        y: 4
        spacing: 8
        Repeater {
            model: ["附件归集", "文档模板"]
            delegate: Rectangle {
                id: tab
                required property string modelData
                required property int index
                readonly property bool selected: view.tab === index
                objectName: "kview-tab-" + index
                width: tabText.implicitWidth + 28
                height: 32
                radius: 16
                color: selected ? Theme.withOpacity(Theme.palette.primary, 0.14) : Theme.palette.controlFill
                border.width: 1
                border.color: selected ? Theme.withOpacity(Theme.palette.primary, 0.5) : Theme.palette.hairline
                Text {
                    id: tabText
                    anchors.centerIn: parent
                    text: tab.modelData
                    color: tab.selected ? Theme.palette.primary : Theme.palette.inkSecondary
                    font: Theme.textFont(13, tab.selected ? 700 : 600)
                }
                MouseArea { anchors.fill: parent; onClicked: view.tab = tab.index }
            }
        }
    }

    Loader {
        id: body
        anchors.top: tabs.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: root.sideMargin
        sourceComponent: view.tab === 0 ? filesTab : templatesTab
    }

    Component {
        id: filesTab
        ListView {
            id: files
            objectName: "knowledge-files"
            clip: true
            reuseItems: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: view.files
            header: KnowledgeHeader {
                width: files.width
                view: view
            }
            delegate: KnowledgeFileRow {
                width: files.width
                onTapped: function(fileId) { root.fileTapped(fileId); }
            }
            footer: Item {
                width: files.width
                height: (view.empty ? emptyState.height : 0) + root.bottomSpace
                Column {
                    id: emptyState
                    objectName: "knowledge-empty"
                    visible: view.empty
                    width: parent.width
                    topPadding: 30
                    bottomPadding: 10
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
        }
    }

    Component {
        id: templatesTab
        DocTemplatePanel { bottomSpace: root.bottomSpace }
    }
}
