#pragma once

#include "core/models/enums.h"

#include <QHash>
#include <QList>
#include <QString>

// Which actions the task list's radial menu offers on a pressed row, for which tasks, and
// the counted texts of the toasts that confirm them. Pure.

// One entry of the menu. `tone` names the palette colour: "green", "primary", "orange" or
// "red".
struct RowMenuEntry
{
    QString id;
    QString label;
    QString icon;
    QString tone;

    bool operator==(const RowMenuEntry &) const = default;
};

// The menu over one pressed row.
struct RowMenu
{
    // What the entries act on: the pressed row alone, or in select mode the selection
    // with the pressed row added (in the order of selection).
    QList<qint64> targets;
    QList<qint64> openTargets;
    QList<qint64> doneTargets;
    // The hub text: "取消", or "已选 " + N in select mode.
    QString title;
    QList<RowMenuEntry> entries;
};

// `statuses` maps the listed tasks to their status; a target missing from it counts as
// not done.
RowMenu buildRowMenu(qint64 pressedId, bool selectMode, const QList<qint64> &selection,
                     const QHash<qint64, TaskStatus> &statuses);

// The toast of a task action: the words alone for at most one task, else the words, a
// blank, the number and " 条" ("已办结 3 条").
QString countedToast(const QString &words, int count);
