pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The document templates: a note and the count above the cards (or the empty state), and the
// create button under them. Generation, editing and deletion open their sheets over the window.
Item {
    id: root

    objectName: "doc-template-panel"
    readonly property alias panel: panel
    // Space left free under the create button (the narrow layout's tab bar).
    property real bottomSpace: 84
    // The template the delete dialog asks about, fixed when it opens: a list that arrives
    // meanwhile may move the rows.
    property var removeTarget: ({})

    function edit(row: int) {
        ReportScreens.showDocTemplateEdit(root, panel, row < 0 ? ({}) : panel.templateAt(row));
    }

    DocTemplatePanelState {
        id: panel
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    Column {
        id: top
        width: parent.width
        spacing: 10

        Rectangle {
            width: parent.width
            height: noteText.implicitHeight + 20
            radius: 12
            color: Theme.withOpacity(Theme.palette.primary, 0.08)
            border.width: 1
            border.color: Theme.withOpacity(Theme.palette.primary, 0.2)
            AppIcon { x: 12; y: 11; name: "description"; size: 16; color: Theme.palette.primary }
            Text {
                id: noteText
                x: 36
                y: 10
                width: parent.width - 48
                text: "常用公文版式录一次，发文只改编号和内容——点「生成」填空导出 Word；模板跨端同步"
                color: Theme.palette.inkSecondary
                font: Theme.textFont(12, 500)
                wrapMode: Text.Wrap
            }
        }
        Text {
            objectName: "doc-template-count"
            textFormat: Text.PlainText
            text: panel.countText
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 600)
        }
    }

    ListView {
        id: list
        objectName: "doc-template-list"
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.bottom: newButton.top
        anchors.bottomMargin: 10
        width: parent.width
        clip: true
        reuseItems: true
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        model: panel.cards
        delegate: DocTemplateCard {
            width: list.width
            onGenerateTapped: function(row) { ReportScreens.showDocTemplateGenerate(root, panel.templateAt(row)); }
            onEditTapped: function(row) { root.edit(row); }
            onRemoveTapped: function(row) {
                root.removeTarget = panel.templateAt(row);
                removeDialog.text = panel.removeQuestion(row);
                removeDialog.ask();
            }
        }
    }

    Column {
        visible: panel.empty
        anchors.top: list.top
        anchors.topMargin: 26
        width: parent.width
        spacing: 8
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "description"; size: 44; color: Theme.palette.inkTertiary }
        Text {
            objectName: "doc-template-empty"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "还没有文档模板"
            color: Theme.palette.ink
            font: Theme.textFont(14, 700)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "点下方「新建模板」，把常用版式录成骨架（用 {{占位符}} 标注待填处）"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
    }

    WeeklyPillButton {
        id: newButton
        objectName: "doc-template-new"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomSpace
        width: parent.width
        height: 42
        primary: true
        icon: "add"
        label: "新建模板"
        enabled: panel.ready
        onTapped: root.edit(-1)
    }

    AppConfirmDialog {
        id: removeDialog
        objectName: "doc-template-remove-dialog"
        parent: root.Window.contentItem ? root.Window.contentItem : root
        title: "删除模板"
        okText: "删除"
        okKey: "doc-template-remove-ok"
        cancelKey: "doc-template-remove-cancel"
        onAnswered: function(yes) {
            if (yes && root.removeTarget.id !== undefined)
                panel.removeTemplate(root.removeTarget.id, root.removeTarget.name);
        }
    }
}
