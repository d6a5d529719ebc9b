import QtQuick
import Ledra

// The chat-completion settings dialog. open() reads the current settings afresh; closing
// without "保存" keeps nothing of what was typed. Emits closed() when it closes.
ReportModal {
    id: root

    objectName: "llm-config-dialog"
    maxWidth: 520
    z: 1100

    signal closed()

    function open() {
        form.reload();
        visible = true;
    }
    function closeRequested() {
        if (!visible)
            return;
        visible = false;
        root.closed();
    }

    onScrimTapped: if (form.canCancel) root.closeRequested()

    LlmConfigDialogState {
        id: form
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onSaved: root.closeRequested()
    }

    Item {
        width: parent.width
        height: 28
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "AI 润色模型（LLM）"
            color: Theme.palette.ink
            font: Theme.textFont(16, 800)
        }
        AppIcon {
            objectName: "llm-config-close"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "close"
            size: 18
            color: Theme.palette.inkSecondary
            TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: root.closeRequested() }
        }
    }

    Text {
        width: parent.width
        text: "兼容 OpenAI 格式接口（DeepSeek / 通义千问 / OpenAI / Ollama 等）。\n配置只保存在本机，用于周报 AI 润色，不会上传Ombrel服务器。"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 400)
        wrapMode: Text.Wrap
        lineHeight: 1.3
    }

    Text { text: "API 地址"; color: Theme.palette.inkSecondary; font: Theme.textFont(11.5, 700) }
    FormTextField {
        objectName: "llm-config-url-field"
        width: parent.width
        text: form.base
        hint: "https://api.deepseek.com/v1（兼容 OpenAI 格式均可）"
        onEdited: function(value) { form.base = value; }
    }

    Text { text: "API Key（本地无鉴权服务可留空）"; color: Theme.palette.inkSecondary; font: Theme.textFont(11.5, 700) }
    Rectangle {
        objectName: "llm-config-key-field"
        width: parent.width
        height: 38
        radius: 10
        color: Theme.palette.controlFill
        border.width: 1
        border.color: keyInput.activeFocus ? Theme.palette.primary : Theme.palette.hairline
        OneLineInput {
            id: keyInput
            objectName: "llm-config-key-input"
            anchors.left: parent.left
            anchors.right: eye.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 10
            anchors.rightMargin: 6
            text: form.key
            echoMode: form.keyHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            // Hidden keys are typed as they are: no smart dashes or quotes.
            inputMethodHints: form.keyHidden ? (Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                                             : Qt.ImhNoAutoUppercase
            color: Theme.palette.ink
            font: Theme.textFont(13, 400)
            clip: true
            onTextEdited: form.key = text
        }
        FieldHint {
            input: keyInput
            anchors.fill: keyInput
            verticalAlignment: Text.AlignVCenter
            text: "sk-…"
            font: keyInput.font
        }
        AppIcon {
            id: eye
            objectName: "llm-config-key-eye"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: form.keyHidden ? "visibility" : "visibility_off"
            size: 17
            color: Theme.palette.inkTertiary
            TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: form.keyHidden = !form.keyHidden }
        }
    }
    Text {
        objectName: "llm-config-key-notice"
        visible: text.length > 0
        width: parent.width
        textFormat: Text.PlainText
        text: form.keyNotice
        color: Theme.palette.warning
        font: Theme.textFont(11.5, 500)
        wrapMode: Text.Wrap
    }

    Text { text: "模型名"; color: Theme.palette.inkSecondary; font: Theme.textFont(11.5, 700) }
    FormTextField {
        objectName: "llm-config-model-field"
        width: parent.width
        text: form.model
        hint: "如 deepseek-chat / gpt-4o-mini / qwen-plus"
        onEdited: function(value) { form.model = value; }
    }

    Text {
        objectName: "llm-config-result"
        visible: form.hasResult
        width: parent.width
        textFormat: Text.PlainText
        text: form.resultText
        color: form.resultOk ? Theme.palette.success : Theme.palette.danger
        font: Theme.textFont(12, 600)
        wrapMode: Text.Wrap
    }

    Item {
        width: parent.width
        height: 36
        WeeklyPillButton {
            objectName: "llm-config-test-btn"
            anchors.verticalCenter: parent.verticalCenter
            label: form.testing ? "测试中…" : "测试连接"
            enabled: form.canTest
            onTapped: form.test()
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            WeeklyPillButton {
                objectName: "llm-config-cancel-btn"
                label: "取消"
                enabled: form.canCancel
                onTapped: root.closeRequested()
            }
            WeeklyPillButton {
                objectName: "llm-config-save-btn"
                label: form.saving ? "保存中…" : "保存"
                primary: true
                enabled: form.canSave
                onTapped: form.save()
            }
        }
    }
}
