import QtQuick
import Ledra

// The general group page: the theme, duty, duty roster and accent rows, the agent access section (for an
// account), the chat-completion settings and, last, the keyword auto-category rules.
GroupPageScaffold {
    id: root
    objectName: "general-page"

    title: "通用"
    subtitle: "外观 · 偏好 · AI"

    SettingsGroupState { id: groups }

    Component { id: accentSheet; SettingsAccentPickerSheet {} }

    SectionHeader { width: parent.width; title: "通用偏好" }
    SettingsCard {
        width: parent.width
        SettingRow {
            objectName: "general-theme-row"
            width: parent.width
            icon: "dark_mode"
            tint: Theme.palette.primary
            title: "主题外观"
            value: groups.themeValue
            onTapped: groups.toggleTheme()
        }
        DutyRow {
            objectName: "settings-duty-row"
            width: parent.width
        }
        // The way to the roster beside its switch, also before it has any member.
        SettingRow {
            objectName: "settings-duty-roster-row"
            width: parent.width
            icon: "groups"
            tint: Theme.accentGradientStart("purple")
            title: "值班排班"
            value: groups.dutyRosterValue
            onTapped: groups.openDutyRoster()
        }
        SettingRow {
            objectName: "settings-accent-row"
            width: parent.width
            icon: "palette"
            tint: Theme.palette.primary
            title: "强调色"
            value: groups.accentLabel
            last: true
            onTapped: {
                const host = root.Window.window ? root.Window.window.contentItem : root;
                accentSheet.createObject(host, { opener: root });
            }
        }
    }

    // The agent access section, for accounts only.
    Loader {
        objectName: "general-agent-access-slot"
        width: parent.width
        active: Providers.auth.loggedIn && !Providers.auth.guest
        visible: active
        sourceComponent: AgentAccessSection {}
    }

    LlmConfigSection {
        objectName: "general-llm-section"
        width: parent.width
    }

    CategoryRulesSection {
        objectName: "general-category-rules"
        width: parent.width
        services: TaskSheets.services
        onOpenRequested: TaskSheets.showCategoryRules(root)
    }
}
