import QtQuick
import Ledra

// "工作小结": the task's work summary, or the shown stage's. The text opens the inline editor
// on a double tap, the guide line shown while there is none on a single tap, as does the
// 编辑 / 记录 action. The
// editor saves 900 ms after the last keystroke and when it loses focus; "保存" saves and may
// also clear the summary. The logic lives in TaskDetailSummaryState.
TaskDetailSectionCard {
    id: root

    property real taskId: 0
    property string stageId
    property string sectionKey

    objectName: root.elevated ? "elevated-detail-summary" : "detail-summary-card"
    title: "工作小结"
    meta: summaryState.metaText
    metaKey: "summary-meta"
    actionText: summaryState.editing ? "" : summaryState.entryText
    actionKey: "summary-edit-entry"
    bodyKey: "summary-collapse-body"
    onActionTapped: summaryState.enterEdit()

    // The session number changes with every update of the state: the field takes the focus
    // only while it is shown for editing (a hidden one holding it would keep its cursor
    // blinking and take the shell's keys).
    Timer { id: focusField; interval: 0; onTriggered: if (summaryState.editing) field.takeFocus() }

    TaskDetailSummaryState {
        id: summaryState
        taskId: root.taskId
        stageId: root.stageId
        toast: AppToast
        onEditorSessionChanged: {
            field.text = summaryState.draft;
            focusField.restart();
        }
    }

    // The editor, with its save button, comes into view when it opens (in a stage card it may
    // open below what the card's list shows) and stays there as it grows.
    KeepInView {
        target: editorColumn
        active: summaryState.editing
    }

    Column {
        id: editorColumn
        objectName: "detail-summary-inline"
        visible: summaryState.editing
        width: parent.width
        spacing: 8

        FormTextField {
            id: field
            objectName: "detail-summary-field"
            width: parent.width
            multiline: true
            minLines: 3
            fontSize: 13
            hint: "记录本阶段进展与结果…"
            onEdited: value => {
                if (summaryState.editing)
                    summaryState.textEdited(value);
            }
            onEditingChanged: {
                if (!editing && summaryState.editing)
                    summaryState.focusLost();
            }
        }
        TaskDetailSaveButton {
            objectName: "detail-summary-save"
            onTapped: summaryState.save()
        }
    }

    Text {
        objectName: "summary-text"
        visible: !summaryState.editing && summaryState.summary.length > 0
        width: parent.width
        text: summaryState.summary
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.5
        color: Theme.palette.ink
        font: Theme.textFont(13, 400)

        TapHandler {
            onDoubleTapped: summaryState.enterEdit()
        }
    }

    Row {
        objectName: "summary-empty-guide"
        visible: summaryState.ready && !summaryState.editing && summaryState.summary.length === 0
        spacing: 6
        height: 26

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "edit_note"
            size: 15
            color: Theme.palette.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "记录本阶段工作小结"
            color: Theme.palette.primary
            font: Theme.textFont(12, 600)
        }
        TapHandler {
            onTapped: summaryState.enterEdit()
        }
    }
}
