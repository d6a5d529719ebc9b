#pragma once

#include "core/models/enums.h"
#include "core/tasks/task_row_menu.h"

#include <QHash>
#include <QList>

// The right-click menus of the desktop task column: the menu of one task while nothing is
// multi-selected, otherwise the batch menu of the selection. Pure.

// "办结" and "延期" for a task that is not done, then "分享" and "删除".
QList<RowMenuEntry> desktopTaskMenuEntries(TaskStatus status);

// The batch menu over a copy of the selection. A selected id whose row is not listed counts
// as open.
struct DesktopBatchMenu
{
    QList<qint64> all;
    QList<qint64> open;
    QList<qint64> done;
    // "已选 " + the number selected.
    QString title;
    // "办结 N" (open ids), "撤销办结 N" (done ids), each only when it has ids; "删除 N" (all).
    QList<RowMenuEntry> entries;
};

DesktopBatchMenu desktopBatchMenu(const QList<qint64> &selected, const QHash<qint64, TaskStatus> &listedStatuses);
