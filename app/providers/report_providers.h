#pragma once

#include "app_export.h"
#include "core/db/module_items_table.h"
#include "core/rules/doc_templates.h"
#include "core/rules/notify_templates.h"
#include "providers/provider_value.h"

#include <QList>

#include <memory>
#include <vector>

class ProviderFoundation;
class WeeklyCatFilterNotifier;
class WeeklyRangeNotifier;
class WeeklyTemplateNotifier;

// The reports: the weekly report's range, categories and template, every module record it
// draws from, and the document and notice templates. Over the foundation's database,
// preferences and "now".
class LEDRA_APP_EXPORT ReportProviders
{
public:
    explicit ReportProviders(ProviderFoundation &foundation);
    ~ReportProviders();
    ReportProviders(const ReportProviders &) = delete;
    ReportProviders &operator=(const ReportProviders &) = delete;

    // Every module record, again after each change of the records.
    StreamProvider<std::vector<ModuleItem>> &allModuleItemsProvider();
    // The days reported, starting as Monday to Friday of the foundation's "now" week.
    WeeklyRangeNotifier *weeklyRangeProvider();
    // The categories chosen for the report; empty means every category.
    WeeklyCatFilterNotifier *weeklyCatFilterProvider();
    // The weekly template, read from the preferences on first use.
    WeeklyTemplateNotifier *weeklyTemplateProvider();
    StreamProvider<QList<DocTemplate>> &docTemplatesProvider();
    StreamProvider<QList<NotifyTemplate>> &notifyTemplatesProvider();

private:
    ProviderFoundation &m_foundation;
    std::unique_ptr<StreamProvider<std::vector<ModuleItem>>> m_allModuleItems;
    std::unique_ptr<WeeklyRangeNotifier> m_weeklyRange;
    std::unique_ptr<WeeklyCatFilterNotifier> m_weeklyCatFilter;
    std::unique_ptr<WeeklyTemplateNotifier> m_weeklyTemplate;
    std::unique_ptr<StreamProvider<QList<DocTemplate>>> m_docTemplates;
    std::unique_ptr<StreamProvider<QList<NotifyTemplate>>> m_notifyTemplates;
};
