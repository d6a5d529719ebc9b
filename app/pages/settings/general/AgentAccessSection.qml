import QtQuick
import Ledra

// The "Agent 接入" block of the general page (accounts only): how many agent keys are valid;
// a tap opens the keys dialog, and the count is read again when it closes.
Column {
    id: root
    objectName: "agent-access-section"

    spacing: 10

    AgentAccessState { id: access }

    Component { id: keysDialog; AgentKeysDialog {} }

    SectionHeader { width: parent.width; title: "Agent 接入" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "agent-access-row"
            width: parent.width
            icon: "smart_toy"
            tint: Theme.palette.primary
            title: "Agent API Key"
            value: access.value
            last: true
            onTapped: {
                const host = root.Window.window ? root.Window.window.contentItem : root;
                const dialog = keysDialog.createObject(host, { opener: root }) as AgentKeysDialog;
                if (dialog)
                    dialog.closed.connect(access.reload);
            }
        }
    }
}
