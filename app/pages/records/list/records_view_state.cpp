#include "pages/records/list/records_view_state.h"

#include "core/categories/record_categories.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields_cache.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QPointer>

RecordsViewState::RecordsViewState(QObject *parent) : QObject(parent), m_groups(this) {}

void RecordsViewState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void RecordsViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    const std::vector<ProviderNotifier *> inputs{
        &providers.records().recordsTimelineGroupsProvider(), &providers.records().recordCategoriesProvider(),
        providers.records().recordsCategoryProvider(), &providers.records().categoryTaskCountsProvider()};
    for (ProviderNotifier *input : inputs)
        connect(input, &ProviderNotifier::changed, this, &RecordsViewState::scheduleReload, Qt::UniqueConnection);
    // The stored field values are read afresh each time the view is made; only a view that
    // is still there hands them to the cache.
    TaskFieldsCacheNotifier *cache = &providers.tasks().taskFieldsCacheProvider();
    onFutureResult(getTaskFieldsOnce(providers.foundation().dbProvider()), this,
                   [cache](const TaskFieldsMap &fields) { cache->setState(fields); });
    reload();
}

void RecordsViewState::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QMetaObject::invokeMethod(this, &RecordsViewState::reload, Qt::QueuedConnection);
}

void RecordsViewState::reload()
{
    m_reloadPending = false;
    if (!m_providers)
        return;
    const QStringList &categories = m_providers->records().recordCategoriesProvider().value();
    const QHash<QString, int> &counts = m_providers->records().categoryTaskCountsProvider().value();
    QVariantList chips;
    chips.reserve(categories.size());
    for (const QString &name : categories)
        chips.append(QVariantMap{{QStringLiteral("label"), name}, {QStringLiteral("count"), counts.value(name)}});
    m_chips = chips;
    m_selectedIndex = clampedRecordIndex(m_providers->records().recordsCategoryProvider()->value(), categories.size());
    m_category = recordCategoryAt(m_selectedIndex, categories);
    ComputedProvider<QList<TimelineGroupData>> &groups = m_providers->records().recordsTimelineGroupsProvider();
    if (m_groupsRevision != groups.revision()) {
        m_groups.setGroups(groups.value());
        m_groupsRevision = groups.revision();
    }
    emit changed();
}

QString RecordsViewState::emptyTitle() const
{
    return m_category + QStringLiteral(" · 暂无记录");
}

QString RecordsViewState::emptyHint() const
{
    return QStringLiteral("点右上「＋新建」登记第一条") + m_category + QStringLiteral("记录");
}

void RecordsViewState::selectCategory(int index)
{
    if (m_providers)
        m_providers->records().recordsCategoryProvider()->set(index);
}

void RecordsViewState::openTask(qint64 id)
{
    if (m_providers)
        m_providers->shell().navigator()->push(QStringLiteral("/task-detail"), id);
}
