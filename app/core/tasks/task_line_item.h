#pragma once

#include "core/models/enums.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The row model of the task views: what the timeline and the to-do list draw for one task,
// prepared from a Task row by the timeline builder so that drawing needs no database and no
// date arithmetic. Plain immutable values.

// One fragment of a row's meta line. Each text carries its own leading separator (" · "),
// so a view joins the parts as they are.
struct SubPart
{
    QString text;
    // Drawn heavier and in the alternative colour.
    bool emphasis = false;
    // Overrides the card's default chip colour when given.
    std::optional<QColor> color;

    bool operator==(const SubPart &) const = default;
};

// One task as a row of the timeline or the to-do list.
struct TaskLineItem
{
    qint64 id = 0;
    // The task's name.
    QString title;
    // The time text at the end of the title line: the deadline text, or on the to-do list
    // how long ago the task was registered.
    QString when;
    TimelineBucket bucket = TimelineBucket::later;
    // The completion time of a done task that has one, else the deadline.
    QDateTime time;
    QList<SubPart> parts;
    TaskStatus status = TaskStatus::progress;
    // "子任务 done/total"; nothing when the task has no checklist items.
    std::optional<QString> checklistSummary;
    // The checklist texts joined by one blank (for searching); nothing without items.
    std::optional<QString> checklistText;
    // Every checklist item is done (false without items).
    bool checklistAllDone = false;
    bool hasAttachments = false;
    // A guest's demonstration task.
    bool isDemo = false;

    bool operator==(const TaskLineItem &) const = default;
};

// One group of the timeline: its bucket, its rows in the builder's order and its head text.
struct TimelineGroupData
{
    TimelineBucket bucket = TimelineBucket::later;
    QList<TaskLineItem> items;
    QString title;

    bool operator==(const TimelineGroupData &) const = default;
};
