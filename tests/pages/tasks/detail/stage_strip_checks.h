#pragma once

#include "app/find_item.h"
#include "core/db/app_database.h"
#include "core/stages/task_stage_store.h"
#include "support/wait_for.h"

#include <QQuickItem>
#include <QStringList>

#include <algorithm>

// What a clerk sees of a multi-stage task's stages: which tab is highlighted, which stage
// cards the strip shows whole, and which card is cut off at its left edge.
struct StageStripView
{
    QStringList highlighted;
    QStringList whole;
    QStringList cutAtLeft;
};

inline StageStripView stageStripView(QQuickItem *root, const QStringList &stageIds)
{
    StageStripView view;
    QQuickItem *strip = findShownItem(root, QStringLiteral("stage-pageview"));
    if (!strip)
        return view;
    for (const QString &id : stageIds) {
        QQuickItem *tab = findShownItem(root, QStringLiteral("stage-tab-") + id);
        if (tab && tab->property("focused").toBool())
            view.highlighted << id;
        QQuickItem *card = findShownItem(strip, QStringLiteral("stage-card-") + id);
        if (!card || card->childItems().isEmpty())
            continue;
        // The card's frame: the item is as wide as the frame and the gap after it.
        QQuickItem *frame = card->childItems().first();
        const qreal left = frame->mapToItem(strip, QPointF(0, 0)).x();
        const qreal right = frame->mapToItem(strip, QPointF(frame->width(), 0)).x();
        if (left >= -0.5 && right <= strip->width() + 0.5)
            view.whole << id;
        else if (left < -0.5 && right > 0.5)
            view.cutAtLeft << id;
    }
    return view;
}

// Whether the highlighted tab is one stage, whose card shows whole, and no card is cut off
// at the strip's left edge.
inline bool highlightedStageShowsWhole(QQuickItem *root, const QStringList &stageIds, const QString &stageId)
{
    const StageStripView view = stageStripView(root, stageIds);
    return view.highlighted == QStringList{stageId} && view.whole.contains(stageId) && view.cutAtLeft.isEmpty();
}

// The stored stage record of the task (read from the database, not the screen's cache).
inline std::optional<TaskStageRecord> storedStageRecord(AppDatabase &db, qint64 taskId)
{
    const TaskStagesMap all = waitFor(getTaskStagesOnce(db));
    const TaskStageRecord *record = all.find(QString::number(taskId));
    return record ? std::optional<TaskStageRecord>(*record) : std::nullopt;
}

// Scrolls the vertical flickables around the item (the page, a stage card's sections) so that
// the item is in view, as a clerk scrolls to it before clicking.
inline void scrollIntoView(QQuickItem *target)
{
    for (QQuickItem *up = target ? target->parentItem() : nullptr; up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable") || up->property("contentHeight").toReal() <= up->height())
            continue;
        QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
        const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
        const qreal maxY = up->property("contentHeight").toReal() - up->height();
        up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 3, 0, maxY));
    }
}
