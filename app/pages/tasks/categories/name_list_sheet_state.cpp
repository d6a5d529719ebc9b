/*
 * Holds an editable list of names, shows each change at once and stores it afterwards. Adding,
 * renaming and removing each work out the whole next list from the shown one and pass it to
 * queueWrite, which runs the list save, the push request and the task rewrite as one step of a
 * sequence. A stream from the database supplies the stored list; it replaces the shown one only
 * while no write is pending, and it is what a failed last write falls back to. The category and
 * department classes at the end add a policy of functions and texts, plus the count for the
 * removal question. Services must be set first, since the public operations return early without
 * them.
 */
#include "pages/tasks/categories/name_list_sheet_state.h"

#include "core/db/task_dao.h"
#include "core/rules/work_categories.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

NameListSheetState::NameListSheetState(Policy policy, QObject *parent) : QObject(parent), m_policy(std::move(policy)) {}

NameListSheetState::~NameListSheetState() = default;

// Null until services are set. The count methods below dereference the result unchecked, so a
// caller must test m_services first, as askRemove does.
TaskDao *NameListSheetState::dao() const
{
    return m_services ? &m_services->parts().db.taskDao() : nullptr;
}

void NameListSheetState::setServices(TaskSheetServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    // The old subscription ends before anything else happens, so a list from the former services
    // cannot arrive after the switch. With null services the names already shown stay as they are.
    m_watch.cancel();
    emit servicesChanged();
    if (!m_services)
        return;
    m_watch = m_policy.watch(*dao()).listen(this, [this](const QStringList &names) {
        // Recorded even while writes are pending, because the failure path in queueWrite restores
        // the shown list from it.
        m_stored = names;
        // While writes are under way the list shown is the one they will leave.
        if (m_pendingWrites == 0 && m_names != names) {
            m_names = names;
            emit namesChanged();
        }
    });
}

bool NameListSheetState::canDelete(const QString &) const
{
    // Only one removal runs at a time. Subclasses narrow this further, and askRemove calls it
    // virtually.
    return !m_busy;
}

bool NameListSheetState::add(const QString &text)
{
    if (!m_services)
        return false;
    // The check runs against the shown list, which already holds additions still waiting to be
    // written, so a name added a moment ago is taken into account.
    if (const std::optional<QString> refusal = m_policy.validateNew(text, m_names)) {
        m_services->toast(*refusal, kToastErrorIcon);
        return false;
    }
    // The validator gets the text as typed, while the list and the toast use the trimmed form.
    const QString name = text.trimmed();
    QPointer<NameListSheetState> self(this);
    // No old name is passed, so the write saves the list and leaves the tasks alone.
    queueWrite(m_names + QStringList{name}, std::nullopt, std::nullopt, [self, name](int) {
        if (self && self->m_services)
            self->m_services->toast(QStringLiteral("已新增「%1」").arg(name), kToastSuccessIcon);
    });
    // True means queued, not saved. A later failure shows up as a toast and, once no write is
    // pending, as the stored list coming back.
    return true;
}

bool NameListSheetState::rename(const QString &oldName, const QString &text)
{
    if (!m_services)
        return false;
    if (const std::optional<QString> refusal = m_policy.validateRename(oldName, text, m_names)) {
        m_services->toast(*refusal, kToastErrorIcon);
        return false;
    }
    const QString name = text.trimmed();
    QPointer<NameListSheetState> self(this);
    // Passing both names makes the queued step move the tasks from the old name to the new one
    // after the list is saved.
    queueWrite(renamedCustomList(m_names, oldName, name), oldName, name, [self, oldName, name](int) {
        if (self && self->m_services)
            self->m_services->toast(QStringLiteral("「%1」已改为「%2」").arg(oldName, name), kToastSuccessIcon);
    });
    return true;
}

void NameListSheetState::askRemove(const QString &name)
{
    if (!m_services || !canDelete(name))
        return;
    // The count arrives later, so the signal carries the name along. Nothing is changed here; the
    // removal itself starts with remove().
    onFutureResult(liveTaskCount(name), this, [this, name](qint64 count) {
        emit removalQuestion(name, m_policy.questionTitle, m_policy.questionText(name, count));
    });
}

void NameListSheetState::remove(const QString &name)
{
    // Checked again because time passes between the question and its confirmation: the name may
    // have gone from the list, or another removal may have begun.
    if (!m_services || m_busy || !m_names.contains(name))
        return;
    setBusy(true);
    QPointer<NameListSheetState> self(this);
    const auto toastOf = m_policy.removedToast;
    // The removal target decides where the tasks go: the default category, or no value for
    // departments. The category policy dereferences it, so it must stay set there.
    queueWrite(m_policy.removed(m_names, name), name, m_policy.removalTarget, [self, name, toastOf](int changed) {
        if (!self)
            return;
        self->setBusy(false);
        if (self->m_services)
            self->m_services->toast(toastOf(name, changed), kToastSuccessIcon);
    });
}

void NameListSheetState::queueWrite(const QStringList &list, const std::optional<QString> &from,
                                    const std::optional<QString> &to, std::function<void(int)> done)
{
    // The shown list changes before the write starts, so the next change builds on it. With A
    // stored, adding B and then C at once queues [A, B] and [A, B, C]; each step saves a complete
    // list.
    m_names = list;
    emit namesChanged();
    ++m_pendingWrites;
    // The queued step works on copies taken now, so it uses the services and the policy of the
    // moment it was queued, even if setServices switches in between.
    TaskSheetServices *services = m_services;
    const Policy policy = m_policy;
    // The sequence's future carries no value, so the number of rewritten tasks travels in this
    // shared integer. It stays 0 when no rewrite is asked for.
    auto changed = std::make_shared<int>(0);
    QFuture<void> written = m_writes.add<void>([services, policy, list, from, to, changed]() -> QFuture<void> {
        // Every path below must end in finish or fail, since the step's future is settled only by
        // these.
        StepPromise step;
        const auto fail = [step](const QString &error) { step.fail(error); };
        settleFuture(
            policy.saveList(services->parts().db.taskDao(), list), services,
            [services, policy, from, to, changed, step, fail] {
                // The push is requested as soon as the list is saved and before the tasks are
                // rewritten. If the rewrite then fails, the new list is already stored.
                services->requestKvPush(policy.pushKey);
                if (!from)
                    return step.finish();
                settleFuture(
                    policy.reassign(services->parts().db.taskDao(), *from, to), services,
                    [changed, step](int n) {
                        *changed = n;
                        step.finish();
                    },
                    fail);
            },
            fail);
        return step.future();
    });
    const auto failed = [this](const QString &error) {
        --m_pendingWrites;
        // The list write or the task rewrite failed: show the stored list again.
        setBusy(false);
        // With other writes still queued the shown list is kept, because they were built from it.
        // Only the last one to end may fall back to the stored list.
        if (m_pendingWrites == 0) {
            m_names = m_stored;
            emit namesChanged();
        }
        if (m_services)
            m_services->toast(QStringLiteral("保存失败：") + error, kToastErrorIcon);
    };
    settleFuture(
        written, this,
        [this, done, changed] {
            // Balances the increment made when queueing; the failure path does the same. While the
            // counter is above 0, lists from the stream are recorded but not shown.
            --m_pendingWrites;
            done(*changed);
        },
        failed);
}

void NameListSheetState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// ---- Categories -----------------------------------------------------------------------------

CategoryManageSheetState::CategoryManageSheetState(QObject *parent)
    : NameListSheetState(
        Policy{.validateNew = validateNewCategory,
               .validateRename = validateRenameCategory,
               .removed = removedCustomList,
               .saveList = [](TaskDao &dao, const QStringList &list) { return dao.saveCustomCategories(list); },
               .reassign = [](TaskDao &dao, const QString &from,
                              const std::optional<QString> &to) { return dao.reassignCategory(from, *to); },
               .watch = [](TaskDao &dao) { return dao.watchAllCategories(); },
               .removalTarget = defaultCategory(),
               .pushKey = QStringLiteral("work_categories"),
               .questionTitle = QStringLiteral("删除类目"),
               .questionText =
                   [](const QString &name, qint64 count) {
                       // Chained arg calls fill the lowest marker first, so the count has to come
                       // before the name. With a count of 0 the sentence about moved tasks is left
                       // out.
                       return count == 0 ? QStringLiteral("确定删除类目「%1」？").arg(name)
                                         : QStringLiteral("删除后 %1 条任务将归回「任务」，确定删除「%2」？")
                                               .arg(count)
                                               .arg(name);
                   },
               .removedToast =
                   [](const QString &name, int changed) {
                       return changed == 0 ? QStringLiteral("已删除「%1」").arg(name)
                                           : QStringLiteral("已删除 · %1 条任务归回「任务」").arg(changed);
                   }},
        parent)
{
}

bool CategoryManageSheetState::canDelete(const QString &name) const
{
    // Beyond the base rule, the entry must be removable by the category rules and must not be the
    // last one shown, so the list cannot be emptied this way.
    return NameListSheetState::canDelete(name) && isCategoryRemovable(name) && names().size() > 1;
}

QFuture<qint64> CategoryManageSheetState::liveTaskCount(const QString &name)
{
    // Loads the active tasks and counts those whose category equals the name exactly. Needs
    // services, because dao() is dereferenced.
    return dao()->getActiveTasks().then([name](const std::vector<Task> &tasks) {
        return qint64(std::count_if(tasks.begin(), tasks.end(), [&](const Task &t) { return t.category() == name; }));
    });
}

// ---- Departments ----------------------------------------------------------------------------

DepartmentManageSheetState::DepartmentManageSheetState(QObject *parent)
    : NameListSheetState(
        Policy{
            .validateNew = validateNewDepartment,
            .validateRename = validateRenameDepartment,
            .removed = removedDepartmentList,
            .saveList = [](TaskDao &dao, const QStringList &list) { return dao.saveDepartments(list); },
            .reassign = [](TaskDao &dao, const QString &from,
                           const std::optional<QString> &to) { return dao.reassignDepartment(from, to); },
            .watch = [](TaskDao &dao) { return dao.watchDepartments(); },
            .removalTarget = std::nullopt,
            .pushKey = QStringLiteral("departments"),
            .questionTitle = QStringLiteral("删除科室"),
            .questionText =
                [](const QString &name, qint64 count) {
                    return count == 0
                               ? QStringLiteral("确定删除科室「%1」？").arg(name)
                               : QStringLiteral("删除后 %1 条任务将变为未分科，确定删除「%2」？").arg(count).arg(name);
                },
            .removedToast =
                [](const QString &name, int changed) {
                    return changed == 0 ? QStringLiteral("已删除「%1」").arg(name)
                                        : QStringLiteral("已删除 · %1 条任务变为未分科").arg(changed);
                }},
        parent)
{
}

QFuture<qint64> DepartmentManageSheetState::liveTaskCount(const QString &name)
{
    // The database does the counting here, so no tasks are loaded. Services must be set, as for
    // the categories.
    return dao()->countByDepartment(name);
}
