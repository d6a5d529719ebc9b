#include "pages/settings/settings_group_state.h"

#include "core/auth/auth_controller.h"
#include "core/calendar/duty_roster_store.h"
#include "core/platform/preference_store.h"
#include "core/sync/sync_status.h"
#include "design_system/app_accent.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

SettingsGroupState::SettingsGroupState(QObject *parent) : QObject(parent) {}

void SettingsGroupState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void SettingsGroupState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(providers.account().authStateProvider(), &AuthController::stateChanged, this, &SettingsGroupState::changed);
    connect(providers.sync().syncStatusProvider(), &SyncStatusNotifier::changed, this, &SettingsGroupState::changed);
    connect(providers.appearance().themeControllerProvider(), &ProviderNotifier::changed, this,
            &SettingsGroupState::changed);
    connect(providers.appearance().accentControllerProvider(), &ProviderNotifier::changed, this,
            &SettingsGroupState::changed);
    connect(&providers.calendar().dutyRosterProvider(), &DutyRosterStore::changed, this, &SettingsGroupState::changed);
    emit changed();
}

QString SettingsGroupState::maskPhone(const QString &phone)
{
    return phone.left(3) + QStringLiteral("****") + phone.mid(7);
}

QString SettingsGroupState::themeLabel(const QString &modeName)
{
    if (modeName == QLatin1String("light"))
        return QStringLiteral("浅色");
    if (modeName == QLatin1String("dark"))
        return QStringLiteral("深色");
    return QStringLiteral("跟随系统");
}

bool SettingsGroupState::guest() const
{
    return !m_providers || m_providers->account().authStateProvider()->guest();
}

bool SettingsGroupState::phoneBound() const
{
    return m_providers && !m_providers->account().authStateProvider()->phone().isEmpty();
}

QString SettingsGroupState::phoneRowTitle() const
{
    return phoneBound() ? QStringLiteral("更换手机号") : QStringLiteral("绑定手机号");
}

QString SettingsGroupState::phoneRowValue() const
{
    return phoneBound() ? maskPhone(m_providers->account().authStateProvider()->phone())
                        : QStringLiteral("未绑定 · 可用于登录");
}

QString SettingsGroupState::syncValue() const
{
    if (guest())
        return QStringLiteral("游客本地模式");
    return m_providers->sync().syncStatusProvider()->badgeText();
}

QString SettingsGroupState::syncTone() const
{
    const SyncPhase phase = m_providers ? m_providers->sync().syncStatusProvider()->state().phase : SyncPhase::idle;
    if (phase == SyncPhase::offline)
        return QStringLiteral("warning");
    return phase == SyncPhase::idle ? QStringLiteral("neutral") : QStringLiteral("success");
}

QString SettingsGroupState::themeValue() const
{
    return themeLabel(m_providers ? m_providers->appearance().themeControllerProvider()->modeName()
                                  : QStringLiteral("system"));
}

QString SettingsGroupState::accentName() const
{
    return nameOf(m_providers ? m_providers->appearance().accentControllerProvider()->value() : AppAccent::blue);
}

QString SettingsGroupState::accentLabel() const
{
    return accentColors(m_providers ? m_providers->appearance().accentControllerProvider()->value() : AppAccent::blue)
        .label;
}

bool SettingsGroupState::dutyEnabled() const
{
    return m_providers && m_providers->foundation().prefsProvider().getBool(kDutyKey).value_or(false);
}

QString SettingsGroupState::dutyValue() const
{
    return dutyEnabled() ? QStringLiteral("开 · 日历可录值班") : QStringLiteral("关");
}

void SettingsGroupState::toggleTheme()
{
    if (m_providers)
        m_providers->appearance().themeControllerProvider()->toggle();
}

void SettingsGroupState::chooseAccent(const QString &name)
{
    if (!m_providers)
        return;
    if (const std::optional<AppAccent> accent = accentFromName(name))
        m_providers->appearance().accentControllerProvider()->set(*accent);
}

QString SettingsGroupState::dutyRosterValue() const
{
    const qsizetype members =
        m_providers ? m_providers->calendar().dutyRosterProvider().value().config.members.size() : 0;
    return members == 0 ? QStringLiteral("未配置 · 去设置") : QStringLiteral("%1 人轮班").arg(members);
}

void SettingsGroupState::openDutyRoster()
{
    if (m_providers)
        m_providers->shell().navigator()->push(QStringLiteral("/duty-roster"));
}

void SettingsGroupState::setDutyEnabled(bool enabled)
{
    if (!m_providers)
        return;
    // The value counts at once; a failed write of the file is retried by the next change.
    m_providers->foundation().prefsProvider().setBool(kDutyKey, enabled);
    emit changed();
    emit toast(enabled ? QStringLiteral("已开启：日历快录可录值班") : QStringLiteral("已关闭值班带班"),
               enabled ? QStringLiteral("check_circle") : QStringLiteral("shield"));
}
