#include "pages/shell/home/guest_guide_state.h"

#include "core/auth/auth_controller.h"
#include "core/platform/preference_store.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QTimer>

namespace {

struct GuideStep
{
    const char *icon;
    const char *text;
};

const GuideStep kGuideSteps[GuestGuideState::kSteps] = {
    {"add_circle_outline", "点 + 新建，记一件说一条"},
    {"radio_button_checked", "长按任务弹圆盘，批量办结删除"},
    {"travel_explore", "工作台搜全局，文件柜翻旧账"},
};

}  // namespace

GuestGuideState::GuestGuideState(QObject *parent) : QObject(parent) {}

void GuestGuideState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void GuestGuideState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    QTimer::singleShot(0, this, &GuestGuideState::resolve);
}

QString GuestGuideState::icon() const
{
    return m_step >= 0 ? QString::fromLatin1(kGuideSteps[m_step].icon) : QString();
}

QString GuestGuideState::text() const
{
    return m_step >= 0 ? QString::fromUtf8(kGuideSteps[m_step].text) : QString();
}

QString GuestGuideState::nextLabel() const
{
    if (m_step < 0 || m_step == kSteps - 1)
        return QStringLiteral("知道了");
    return QStringLiteral("知道了（%1/%2）").arg(m_step + 1).arg(kSteps);
}

void GuestGuideState::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void GuestGuideState::resolve()
{
    if (!m_providers || m_resolved)
        return;
    m_resolved = true;
    if (!m_providers->account().authStateProvider()->state().guest)
        return;
    if (m_providers->foundation().prefsProvider().getBool(kDonePreference).value_or(false))
        return;
    setStep(0);
}

void GuestGuideState::next()
{
    if (m_step < 0)
        return;
    if (m_step < kSteps - 1)
        setStep(m_step + 1);
    else
        finish();
}

void GuestGuideState::finish()
{
    if (m_providers)
        m_providers->foundation().prefsProvider().setBool(kDonePreference, true);
    setStep(-1);
}
