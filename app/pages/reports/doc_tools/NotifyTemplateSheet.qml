pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The notify-unit templates: apply one to the caller's notify list (applied(template) after
// the sheet has closed), create, edit or delete them. Emits closed() when it is gone.
Item {
    id: root

    objectName: "notify-template-sheet"
    property ReportServices services
    readonly property alias state: sheetState

    signal closed()
    signal applied(var notifyTemplate)

    function close() {
        root.visible = false;
        root.closed();
    }
    function edit(row) {
        ReportScreens.showNotifyTemplateEdit(root, sheetState, row < 0 ? ({}) : sheetState.templateAt(row));
    }

    anchors.fill: parent
    z: 1000

    NotifyTemplateSheetState {
        id: sheetState
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }

    ReportModal {
        visible: true
        sheet: true
        maxWidth: 520
        maxHeightFraction: 0.85
        onScrimTapped: root.close()

        DocSheetHeader {
            title: "通知单位模板"
            closeKey: "notify-template-close"
            onCloseTapped: root.close()
        }
        Text {
            width: parent.width
            text: "常发通知的单位组合 · 点「套用」一键填入通知清单 · 跨端同步"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "notify-template-empty"
            visible: sheetState.empty
            width: parent.width
            topPadding: 24
            bottomPadding: 24
            horizontalAlignment: Text.AlignHCenter
            text: "暂无模板 · 在下方新建常用单位组合"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(13, 500)
        }
        ListView {
            id: lines
            objectName: "notify-template-list"
            visible: !sheetState.empty
            width: parent.width
            height: Math.min(contentHeight, 380)
            clip: true
            reuseItems: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: sheetState.lines
            delegate: NotifyTemplateRow {
                width: lines.width
                onApplyTapped: function(row) {
                    const chosen = sheetState.templateAt(row);
                    root.close();
                    root.applied(chosen);
                }
                onEditTapped: function(row) { root.edit(row); }
                onRemoveTapped: function(row) {
                    root.removeTarget = sheetState.templateAt(row);
                    removeDialog.text = sheetState.removeQuestion(row);
                    removeDialog.ask();
                }
            }
        }
        WeeklyPillButton {
            objectName: "notify-template-new"
            width: parent.width
            height: 42
            primary: true
            icon: "add"
            label: "新建模板"
            enabled: sheetState.ready
            onTapped: root.edit(-1)
        }
    }

    // The template the delete dialog asks about, fixed when it opens: a list that arrives
    // meanwhile may move the rows.
    property var removeTarget: ({})

    AppConfirmDialog {
        id: removeDialog
        objectName: "notify-template-remove-dialog"
        z: 1200
        title: "删除模板"
        okText: "删除"
        okKey: "notify-template-remove-ok"
        cancelKey: "notify-template-remove-cancel"
        onAnswered: function(yes) {
            if (yes && root.removeTarget.id !== undefined)
                sheetState.removeTemplate(root.removeTarget.id, root.removeTarget.name);
        }
    }
}
