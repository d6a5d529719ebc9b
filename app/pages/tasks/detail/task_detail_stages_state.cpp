/*
 * Derives the stage tabs and cards from the task row, its attachments and its record in the stage
 * cache, and carries out changes to the stages. Each input change ends in rebuild(), which
 * recomputes the entries and emits changed(). An edit runs as a future on the database; its result
 * goes into the cache, whose signal returns through reload() to update the record and rebuild.
 * Callbacks keep the task id they started with, because the shown task may change before they run.
 */
#include "pages/tasks/detail/task_detail_stages_state.h"

#include "core/db/app_database.h"
#include "core/models/checklist_item.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "pages/tasks/detail/task_detail_texts.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QSet>

#include <algorithm>
#include <cmath>

TaskDetailStagesState::TaskDetailStagesState(QObject *parent) : TaskDetailBase(parent) {}

TaskDetailStagesState::~TaskDetailStagesState() = default;

void TaskDetailStagesState::attached()
{
    TaskStagesCacheNotifier &cache = providers()->tasks().taskStagesCacheProvider();
    // Connected before loading, so that a state change caused by the load reaches reload().
    connect(&cache, &TaskStagesCacheNotifier::stateChanged, this, &TaskDetailStagesState::reload);
    cache.ensureLoaded(providers()->foundation().dbProvider()).onFailed(this, [] {});
}

void TaskDetailStagesState::leavingTask()
{
    // No rebuild here: the old task is still current, and the new id leads to taskChanged(), which
    // rebuilds.
    m_focused = 0;
}

void TaskDetailStagesState::taskChanged()
{
    // Followed for a single-stage task too, although rebuild() does not read attachments without a
    // record, so that they are already on their way when stages are switched on.
    followTaskAttachments();
    m_record = providers()->tasks().taskStagesCacheProvider().record(idText());
    rebuild();
}

// The cache changed: only this task's record matters.
void TaskDetailStagesState::reload()
{
    // The cache signals for changes to other tasks as well; comparing records avoids a needless
    // rebuild for those.
    std::optional<TaskStageRecord> record = providers()->tasks().taskStagesCacheProvider().record(idText());
    if (record == m_record)
        return;
    m_record = std::move(record);
    rebuild();
}

int TaskDetailStagesState::focusedIndex() const
{
    // The stored focus can outlast its stage when the record shrinks elsewhere: a focus of 3 with
    // two stages reads as 1. The inner max keeps the range valid with no stages, giving 0.
    return std::clamp(m_focused, 0, std::max(0, stageCount() - 1));
}

QString TaskDetailStagesState::focusedStageId() const
{
    return m_record && !m_record->list().isEmpty() ? m_record->list().at(focusedIndex()).id() : QString();
}

// Without a record the entry list is empty, which clears the model for a single-stage task. The
// model is filled before changed() goes out, so handlers find rows and properties in step.
void TaskDetailStagesState::rebuild()
{
    QList<TaskDetailStageEntry> entries;
    if (m_record && providers()) {
        const Task *row = task();
        const QList<ChecklistItem> items = row ? ChecklistItem::listFromJson(row->checklist()) : QList<ChecklistItem>();
        const auto *attachments = taskAttachments();
        const QList<TaskStage> &stages = m_record->list();
        const int focused = focusedIndex();
        QList<int> percents;
        for (const TaskStage &stage : stages)
            percents.append(stageProgressPercent(items, stages, stage.id()));
        // The pills are worked out from the percentages of the whole list at once, so those are
        // gathered in a first pass.
        const QList<StagePill> pills = stagePills(percents, row && row->status() == TaskStatus::done);
        for (int i = 0; i < stages.size(); ++i) {
            const QString &id = stages[i].id();
            int itemCount = 0;
            // Items are counted by their effective stage, as resolved against the current stage
            // list, and not by a raw stored id.
            for (const ChecklistItem &item : items)
                itemCount += effectiveChecklistStageId(item, stages) == id ? 1 : 0;
            int attachmentCount = 0;
            // Attachments still loading count as 0; attachmentsChanged() rebuilds once they
            // arrive.
            if (attachments) {
                for (const Attachment &attachment : *attachments)
                    attachmentCount += effectiveAttachmentStageId(*m_record, attachment.id()) == id ? 1 : 0;
            }
            const int notices = row ? int(effectiveStageNotices(m_record, *row, id).size()) : 0;
            entries.append({id, stages[i].name(), i, percents[i], i == focused, pills[i].text, pills[i].tone,
                            stageCountsLine(attachmentCount, itemCount, notices)});
        }
    }
    m_model.setEntries(entries);
    emit changed();
}

void TaskDetailStagesState::setFocused(int index)
{
    const int clamped = std::clamp(index, 0, std::max(0, stageCount() - 1));
    // Scrolling calls this repeatedly, so an unchanged stage must not trigger a rebuild.
    if (clamped == m_focused)
        return;
    m_focused = clamped;
    rebuild();
}

void TaskDetailStagesState::focusStage(int index)
{
    setFocused(index);
}

// With cards 398 apart, the focus passes from the first gap to the next card at offset 597: 596
// still gives stage 1, while 597 gives stage 2.
void TaskDetailStagesState::stripScrolled(qreal offset, qreal itemWidth)
{
    if (itemWidth <= 0)
        return;
    // Halves go up, as the strip's nearest card.
    setFocused(int(std::floor(offset / itemWidth + 0.5)));
}

// Returns a card index, not a pixel offset, and leaves the focus unchanged.
int TaskDetailStagesState::stripStartFor(qreal offset, qreal viewWidth, qreal itemWidth, qreal cardWidth) const
{
    if (stageCount() == 0 || itemWidth <= 0)
        return 0;
    const int focused = focusedIndex();
    // How many cards show whole in a strip that starts on a card's edge; at least the one.
    const int whole = std::max(1, int(std::floor((viewWidth - cardWidth) / itemWidth)) + 1);
    const int nearest = int(std::floor(offset / itemWidth + 0.5));
    // The focused card is whole for starts from focused - whole + 1 up to focused. In a view 1000
    // wide with cards 386 wide and 398 apart, two cards fit; with stage 3 focused and the strip at
    // offset 0, the nearest start 0 is raised to 2.
    return std::clamp(nearest, std::max(0, focused - whole + 1), focused);
}

void TaskDetailStagesState::applyRecord(const std::optional<TaskStageRecord> &record)
{
    providers()->tasks().taskStagesCacheProvider().setTask(idText(), record);
}

void TaskDetailStagesState::pickMode(bool wantMulti)
{
    // The task row must be present because its checklist is read below. Picking the current mode
    // does nothing.
    if (!providers() || !task() || wantMulti == multi())
        return;
    AppDatabase &db = providers()->foundation().dbProvider();
    const QString id = idText();
    auto failed = [this](const QString &error) { showToast(QStringLiteral("操作失败：") + error, kToastErrorIcon); };
    if (wantMulti) {
        // The cache is touched on success alone, so after a failure the capsule still shows the
        // stored mode.
        settleFuture(
            enableMultiStages(db, id), this,
            [this, id](const std::optional<TaskStageRecord> &record) {
                providers()->tasks().taskStagesCacheProvider().setTask(id, record);
            },
            failed);
        return;
    }
    QSet<QString> attachmentIds;
    if (const auto *attachments = taskAttachments()) {
        for (const Attachment &attachment : *attachments)
            attachmentIds.insert(QString::number(attachment.id()));
    }
    // The record can be dereferenced: single-stage was asked for and differs from the current
    // mode, so a record exists.
    if (hasContentBeyondFirstStage(*m_record, ChecklistItem::listFromJson(task()->checklist()), attachmentIds)) {
        emit refused();
        showToast(QStringLiteral("多阶段已有内容，清空后方可切回单阶段"), QStringLiteral("block"));
        return;
    }
    settleFuture(
        disableMultiStages(db, id), this,
        [this, id](const std::optional<TaskStageRecord> &) {
            // Clearing the cached record is what makes multi() false once reload() picks it up.
            providers()->tasks().taskStagesCacheProvider().setTask(id, std::nullopt);
            showToast(QStringLiteral("已切回单阶段"), QStringLiteral("check_circle"));
        },
        failed);
}

void TaskDetailStagesState::addStage(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!m_record || trimmed.isEmpty())
        return;
    const QString id = idText();
    settleFuture(
        ::addStage(providers()->foundation().dbProvider(), id, trimmed), this,
        [this, id](const AddedStage &added) {
            // Must come before the focus change, which clamps to the stages in m_record: with two
            // stages known, the new index 2 would end up as 1.
            providers()->tasks().taskStagesCacheProvider().setTask(id, added.record);
            // The cache update is still right for the task that was edited, but the focus now
            // belongs to another task.
            if (id != idText())
                return;
            const QList<TaskStage> &stages = added.record.list();
            for (int i = 0; i < stages.size(); ++i) {
                if (stages[i].id() == added.stageId)
                    setFocused(i);
            }
        },
        [this](const QString &error) { showToast(QStringLiteral("添加失败：") + error, kToastErrorIcon); });
}

QString TaskDetailStagesState::stageName(const QString &stageId) const
{
    if (!m_record)
        return QString();
    for (const TaskStage &stage : m_record->list()) {
        if (stage.id() == stageId)
            return stage.name();
    }
    return QString();
}

void TaskDetailStagesState::renameStage(const QString &stageId, const QString &name)
{
    const QString trimmed = name.trimmed();
    const QString current = stageName(stageId);
    // An empty current name also covers a missing record and an unknown stage id.
    if (current.isEmpty() || trimmed.isEmpty() || trimmed == current)
        return;
    const QString id = idText();
    settleFuture(
        ::renameStage(providers()->foundation().dbProvider(), id, stageId, trimmed), this,
        [this, id](const std::optional<TaskStageRecord> &record) {
            providers()->tasks().taskStagesCacheProvider().setTask(id, record);
            showToast(QStringLiteral("阶段已重命名"), QStringLiteral("check_circle"));
        },
        [this](const QString &error) { showToast(QStringLiteral("重命名失败：") + error, kToastErrorIcon); });
}

// For stages A, B, C, the content of A goes to B, of B to A and of C to B. The size check
// guarantees that index 1 exists when the first stage is the one deleted.
QString TaskDetailStagesState::deleteTargetName(const QString &stageId) const
{
    if (!m_record || m_record->list().size() < 2)
        return QString();
    const QList<TaskStage> &stages = m_record->list();
    for (int i = 0; i < stages.size(); ++i) {
        if (stages[i].id() == stageId)
            return stages[i == 0 ? 1 : i - 1].name();
    }
    return QString();
}

void TaskDetailStagesState::deleteStage(const QString &stageId)
{
    // A non-empty target proves that there is a record, that it has at least two stages and that
    // the id is among them, so the search below needs no bounds check.
    const QString target = deleteTargetName(stageId);
    if (target.isEmpty())
        return;
    const QList<TaskStage> &stages = m_record->list();
    int at = 0;
    while (stages[at].id() != stageId)
        ++at;
    // Position, count and names are copied now, because the record will have changed by the time
    // the callback runs.
    const int count = int(stages.size());
    const QString name = stages[at].name();
    const QString id = idText();
    settleFuture(
        ::deleteStage(providers()->foundation().dbProvider(), id, stageId), this,
        [this, id, at, count, name, target](const std::optional<TaskStageRecord> &record) {
            providers()->tasks().taskStagesCacheProvider().setTask(id, record);
            // The focus follows the content to the target stage. Deleting index 2 of three focuses
            // 1; deleting index 0 focuses 0, where the former second stage now sits. The upper
            // bound count - 2 is the last index left after the deletion.
            if (id == idText())
                setFocused(std::clamp(at == 0 ? 0 : at - 1, 0, count - 2));
            showToast(QStringLiteral("已删除「") + name + QStringLiteral("」，内容已迁移到「") + target
                          + QStringLiteral("」"),
                      QStringLiteral("check_circle"));
        },
        [this](const QString &error) { showToast(QStringLiteral("删除失败：") + error, kToastErrorIcon); });
}
