#include "pages/tasks/detail/cards/task_detail_remark_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
#include "providers/provider_container.h"

namespace {

TaskDetailTextState::Kind remarkKind()
{
    return {[](const Task &task) { return task.remark(); },
            effectiveStageRemark,
            [](AppDatabase &db, qint64 taskId, const QString &text) { return db.taskDao().saveRemark(taskId, text); },
            setStageRemark,
            QStringLiteral("备注已保存"),
            TaskDetailRemarkState::kSaveFailed,
            TaskDetailRemarkState::kSaveFailedLeft};
}

}  // namespace

TaskDetailRemarkState::TaskDetailRemarkState(QObject *parent) : TaskDetailTextState(remarkKind(), parent) {}
