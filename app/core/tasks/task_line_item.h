#pragma once

#include "core/models/enums.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include <optional>
#include <utility>

// The row model of the task views: what the timeline and the to-do list draw for one task,
// prepared from a Task row by the timeline builder so that drawing needs no database and no
// date arithmetic. Plain values.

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

// The fields of one task row, as a builder fills them in.
struct TaskLineFields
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

    bool operator==(const TaskLineFields &) const = default;
};

// One task as a row of the timeline or the to-do list: an implicitly shared value, so that a
// list made from another (a write that changes one task of 10,000) holds each row it keeps
// for one reference count, and a copy of a row costs no more. Changing a row (`edit`) copies
// its fields first when another list holds them, so no other holder sees the change.
class TaskLineItem
{
public:
    TaskLineItem();
    TaskLineItem(TaskLineFields fields);

    qint64 id() const { return m_d->id; }
    const QString &title() const { return m_d->title; }
    const QString &when() const { return m_d->when; }
    TimelineBucket bucket() const { return m_d->bucket; }
    const QDateTime &time() const { return m_d->time; }
    const QList<SubPart> &parts() const { return m_d->parts; }
    TaskStatus status() const { return m_d->status; }
    const std::optional<QString> &checklistSummary() const { return m_d->checklistSummary; }
    const std::optional<QString> &checklistText() const { return m_d->checklistText; }
    bool checklistAllDone() const { return m_d->checklistAllDone; }
    bool hasAttachments() const { return m_d->hasAttachments; }
    bool isDemo() const { return m_d->isDemo; }
    const TaskLineFields &fields() const { return *m_d; }

    // The fields to change, no longer shared with any other copy of the row.
    TaskLineFields &edit() { return *m_d; }
    // Both hold the same fields, not copies of them.
    bool isSharedWith(const TaskLineItem &other) const { return m_d == other.m_d; }

    bool operator==(const TaskLineItem &other) const { return m_d == other.m_d || *m_d == *other.m_d; }

private:
    struct Data : QSharedData, TaskLineFields
    {
        Data() = default;
        explicit Data(TaskLineFields fields) : TaskLineFields(std::move(fields)) {}
    };
    // The fields of every row made empty, shared until one is edited.
    static const QSharedDataPointer<Data> &empty()
    {
        static const QSharedDataPointer<Data> fields(new Data);
        return fields;
    }
    QSharedDataPointer<Data> m_d;
};

inline TaskLineItem::TaskLineItem() : m_d(empty()) {}

inline TaskLineItem::TaskLineItem(TaskLineFields fields) : m_d(new Data(std::move(fields))) {}

// One group of the timeline: its bucket, its rows in the builder's order and its head text.
struct TimelineGroupData
{
    TimelineBucket bucket = TimelineBucket::later;
    QList<TaskLineItem> items;
    QString title;

    bool operator==(const TimelineGroupData &) const = default;
};
