#include "pages/tasks/detail/cards/task_detail_summary_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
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
    return summaryMetaText(text(), row ? row->updatedAt() : QDateTime());
}

QString TaskDetailSummaryState::entryText() const
{
    return text().isEmpty() ? QStringLiteral("记录") : QStringLiteral("编辑");
}
