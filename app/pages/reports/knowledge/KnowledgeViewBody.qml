pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// What KnowledgeView shows: the tabs 附件归集 and 文档模板. Only the selected tab's content is
// made. Kept between openings: rest() when put away, reopen() when shown again.
Item {
    id: root

    objectName: "knowledge-view-body"
    readonly property alias view: knowledge
    // Space left free under the last line (the narrow layout's tab bar).
    property real bottomSpace: 84
    readonly property real sideMargin: Math.max(width >= 720 ? 24 : 14, (width - 960) / 2)

    KnowledgeViewState { id: knowledge }

    // Also called while the window tears down, when the state may already be gone.
    function rest() {
        if (knowledge)
            knowledge.rest();
    }
    // Back to the first tab with no search or filter, at the top of the list.
    function reopen() {
        knowledge.reopen();
        const files = filesTab.itemAt(0) as KnowledgeFilesTab;
        if (files)
            files.restart();
    }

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
                readonly property bool selected: knowledge.tab === index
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
                    textFormat: Text.PlainText
                    text: tab.modelData
                    color: tab.selected ? Theme.palette.primary : Theme.palette.inkSecondary
                    font: Theme.textFont(13, tab.selected ? 700 : 600)
                }
                TapArea { anchors.fill: parent; onClicked: knowledge.tab = tab.index }
            }
        }
    }

    Item {
        id: body
        anchors.top: tabs.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: root.sideMargin

        Repeater {
            id: filesTab
            model: knowledge.tab === 0 ? 1 : 0
            delegate: KnowledgeFilesTab {
                width: body.width
                height: body.height
                view: knowledge
                bottomSpace: root.bottomSpace
                onFileTapped: function(fileId) { Providers.navigator.push("/attachment-preview", fileId); }
            }
        }
        Repeater {
            model: knowledge.tab === 1 ? 1 : 0
            delegate: DocTemplatePanel {
                width: body.width
                height: body.height
                bottomSpace: root.bottomSpace
            }
        }
    }
}
