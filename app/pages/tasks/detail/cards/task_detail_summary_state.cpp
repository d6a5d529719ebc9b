#include "pages/tasks/detail/cards/task_detail_summary_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "core/utils/iso_time.h"
#include "providers/provider_container.h"
#include "pages/tasks/detail/task_detail_texts.h"

#include <QDateTime>

namespace {

TaskDetailTextState::Kind summaryKind()
{
    return {
        [](const Task &task) { return task.workSummary(); },
        effectiveStageSummary,
        [](AppDatabase &db, qint64 taskId, const QString &text) { return db.taskDao().saveWorkSummary(taskId, text); },
        setStageSummary,
        QStringLiteral("工作小结已保存"),
        TaskDetailSummaryState::kSaveFailed,
        TaskDetailSummaryState::kSaveFailedLeft};
}

}  // namespace

TaskDetailSummaryState::TaskDetailSummaryState(QObject *parent) : TaskDetailTextState(summaryKind(), parent) {}

QString TaskDetailSummaryState::metaText() const
{
    const Task *row = task();
    if (!row)
        return summaryMetaText(text(), QDateTime());
    // A stage's own summary carries its own time; the task's summary (also shown on the first
    // stage while that stage has none of its own) the task's.
    if (!stageId().isEmpty()) {
        const std::optional<TaskStageRecord> record =
            providers()->tasks().taskStagesCacheProvider().record(QString::number(row->id()));
        if (record && !record->sum().value(stageId()).trimmed().isEmpty()) {
            const std::optional<IsoTime> at = parseIsoTime(record->sumAt().value(stageId()));
            return summaryMetaText(text(), at ? at->at : QDateTime());
        }
    }
    return summaryMetaText(text(), row->updatedAt());
}

QString TaskDetailSummaryState::entryText() const
{
    return text().isEmpty() ? QStringLiteral("记录") : QStringLiteral("编辑");
}
