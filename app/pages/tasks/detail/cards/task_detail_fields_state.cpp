#include "pages/tasks/detail/cards/task_detail_fields_state.h"

#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields.h"
#include "core/custom_fields/task_fields_cache.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QVariantMap>

TaskDetailFieldsState::TaskDetailFieldsState(QObject *parent) : TaskDetailBase(parent) {}

void TaskDetailFieldsState::attached()
{
    TaskFieldsCacheNotifier *cache = &providers()->tasks().taskFieldsCacheProvider();
    connect(cache, &TaskFieldsCacheNotifier::stateChanged, this, &TaskDetailFieldsState::rebuild);
    onFutureResult(getTaskFieldsOnce(providers()->foundation().dbProvider()), this,
                   [cache](const TaskFieldsMap &fields) { cache->setState(fields); });
}

void TaskDetailFieldsState::rebuild()
{
    QVariantList entries;
    if (const Task *row = task()) {
        const TaskFieldValues values =
            providers()->tasks().taskFieldsCacheProvider().values(QString::number(row->id()));
        for (const auto &[label, value] : orderedTaskFieldEntries(row->category(), values))
            entries.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    }
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit changed();
}
