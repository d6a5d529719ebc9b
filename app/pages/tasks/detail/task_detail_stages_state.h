#pragma once

#include "app_export.h"
#include "core/stages/task_stages.h"
#include "pages/tasks/detail/task_detail_base.h"
#include "pages/tasks/detail/task_detail_stage_model.h"

#include <QMetaObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The stages of the shown task: single or multi-stage (the header's capsule), the stage tabs
// and cards with their progress and counts, the focused stage, and adding, renaming and
// deleting stages. Reads the container's stage cache (loaded again when the state attaches,
// so each opening of a detail refreshes it); every change stores the stages document first
// and then puts the task's new record into the cache, which every view of the task follows.
class LEDRA_APP_EXPORT TaskDetailStagesState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool multi READ multi NOTIFY changed)
    Q_PROPERTY(int stageCount READ stageCount NOTIFY changed)
    // Clamped to the stages.
    Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY changed)
    Q_PROPERTY(QString focusedStageId READ focusedStageId NOTIFY changed)
    Q_PROPERTY(bool canStepBack READ canStepBack NOTIFY changed)
    Q_PROPERTY(bool canStepForward READ canStepForward NOTIFY changed)
    // The name the add dialog proposes: "阶段" and the stage count + 1.
    Q_PROPERTY(QString nextStageName READ nextStageName NOTIFY changed)
    Q_PROPERTY(TaskDetailStageModel *stages READ stages CONSTANT)

public:
    // Width of one card of the strip with its gap (less on a strip narrower than a card).
    static constexpr qreal kStageItemWidth = 398;

    explicit TaskDetailStagesState(QObject *parent = nullptr);
    ~TaskDetailStagesState() override;

    bool multi() const { return m_record.has_value(); }
    int stageCount() const { return m_record ? int(m_record->list().size()) : 0; }
    int focusedIndex() const;
    QString focusedStageId() const;
    bool canStepBack() const { return focusedIndex() >= 1; }
    bool canStepForward() const { return focusedIndex() < stageCount() - 1; }
    QString nextStageName() const { return defaultStageName(stageCount()); }
    TaskDetailStageModel *stages() { return &m_model; }
    const std::optional<TaskStageRecord> &record() const { return m_record; }

    // The capsule: to multi-stage creates the record with "阶段1"; back to a single stage
    // folds the first stage into the task, or is refused (refused(), and the toast "多阶段已有
    // 内容，清空后方可切回单阶段") while a later stage holds content.
    Q_INVOKABLE void pickMode(bool multi);
    // Appends a stage of the trimmed name (nothing for a blank one) and focuses it.
    Q_INVOKABLE void addStage(const QString &name);
    // Renames the stage; an unchanged or blank name changes nothing.
    Q_INVOKABLE void renameStage(const QString &stageId, const QString &name);
    // The stage's name; empty when the task has no such stage.
    Q_INVOKABLE QString stageName(const QString &stageId) const;
    // The stage a deletion would move the stage's content to: the one before it, the second
    // for the first. Empty when the stage cannot be deleted (a single stage, an unknown id).
    Q_INVOKABLE QString deleteTargetName(const QString &stageId) const;
    // Deletes the stage after confirmation, moving its content to deleteTargetName().
    Q_INVOKABLE void deleteStage(const QString &stageId);
    Q_INVOKABLE void focusStage(int index);
    // The card strip, of cards `itemWidth` apart, scrolled to `offset`: the stage under it is
    // focused.
    Q_INVOKABLE void stripScrolled(qreal offset, qreal itemWidth = kStageItemWidth);
    // The card the strip, now scrolled to `offset`, should start with so that the focused
    // stage's card shows whole, resting on a card's edge as the strip's own scrolling does:
    // of the starts that show the focused card whole, the one nearest to `offset`. Cards
    // are `itemWidth` apart and `cardWidth` wide in a strip `viewWidth` wide.
    Q_INVOKABLE int stripStartFor(qreal offset, qreal viewWidth, qreal itemWidth, qreal cardWidth) const;

signals:
    void changed();
    // Switching back to a single stage was refused: the capsule shakes.
    void refused();

protected:
    void attached() override;
    void taskChanged() override;
    void attachmentsChanged() override { rebuild(); }
    void leavingTask() override;

private:
    void reload();
    void rebuild();
    void setFocused(int index);
    void applyRecord(const std::optional<TaskStageRecord> &record);
    QString idText() const { return QString::number(taskId()); }

    std::optional<TaskStageRecord> m_record;
    int m_focused = 0;
    TaskDetailStageModel m_model;
};
