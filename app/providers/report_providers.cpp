#include "providers/report_providers.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/reports/weekly_state.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

ReportProviders::ReportProviders(ProviderFoundation &foundation) : m_foundation(foundation) {}

ReportProviders::~ReportProviders() = default;

StreamProvider<std::vector<ModuleItem>> &ReportProviders::allModuleItemsProvider()
{
    return streamSlot<std::vector<ModuleItem>>(
        m_allModuleItems, [this] { return m_foundation.dbProvider().taskDao().watchAllModuleItems(); });
}

WeeklyRangeNotifier *ReportProviders::weeklyRangeProvider()
{
    if (!m_weeklyRange) {
        m_weeklyRange = std::make_unique<WeeklyRangeNotifier>(m_foundation.nowProvider());
        QObject::connect(&m_foundation.nowNotifier(), &ProviderNotifier::changed, m_weeklyRange.get(),
                         [this] { m_weeklyRange->setNow(m_foundation.nowProvider()); });
    }
    return m_weeklyRange.get();
}

WeeklyCatFilterNotifier *ReportProviders::weeklyCatFilterProvider()
{
    return plainSlot(m_weeklyCatFilter);
}

WeeklyTemplateNotifier *ReportProviders::weeklyTemplateProvider()
{
    if (!m_weeklyTemplate)
        m_weeklyTemplate = std::make_unique<WeeklyTemplateNotifier>(m_foundation.prefsProvider());
    return m_weeklyTemplate.get();
}

StreamProvider<QList<DocTemplate>> &ReportProviders::docTemplatesProvider()
{
    return streamSlot<QList<DocTemplate>>(m_docTemplates,
                                          [this] { return m_foundation.dbProvider().taskDao().watchDocTemplates(); });
}

StreamProvider<QList<NotifyTemplate>> &ReportProviders::notifyTemplatesProvider()
{
    return streamSlot<QList<NotifyTemplate>>(
        m_notifyTemplates, [this] { return m_foundation.dbProvider().taskDao().watchNotifyTemplates(); });
}
