/*
 * Builds the task column's menus as plain data: each entry holds an action id, a label, an icon
 * name and a colour name. The single menu depends on the task's status alone, while the batch menu
 * first splits the selection into open and done ids and derives its entries from the two lists.
 */
#include "core/tasks/desktop_task_menus.h"

namespace {

QString counted(const QString &label, qsizetype count)
{
    return label + QLatin1Char(' ') + QString::number(count);
}

}  // namespace

QList<RowMenuEntry> desktopTaskMenuEntries(TaskStatus status)
{
    QList<RowMenuEntry> entries;
    if (status != TaskStatus::done) {
        entries.append(
            {QStringLiteral("done"), QStringLiteral("办结"), QStringLiteral("check_circle"), QStringLiteral("green")});
        entries.append({QStringLiteral("postpone"), QStringLiteral("延期"), QStringLiteral("event_repeat"),
                        QStringLiteral("orange")});
    }
    entries.append(
        {QStringLiteral("share"), QStringLiteral("分享"), QStringLiteral("share"), QStringLiteral("primary")});
    entries.append({QStringLiteral("delete"), QStringLiteral("删除"), QStringLiteral("delete"), QStringLiteral("red")});
    return entries;
}

DesktopBatchMenu desktopBatchMenu(const QList<qint64> &selected, const QHash<qint64, TaskStatus> &listedStatuses)
{
    DesktopBatchMenu menu;
    menu.all = selected;
    for (qint64 id : selected) {
        // An id missing from the listed statuses falls back to progress and so lands among the
        // open ones.
        const bool done = listedStatuses.value(id, TaskStatus::progress) == TaskStatus::done;
        (done ? menu.done : menu.open).append(id);
    }
    menu.title = counted(QStringLiteral("已选"), selected.size());
    // Each count covers only the ids its action applies to: with three selected and one of them
    // done, the entries read "办结 2", "撤销办结 1" and "删除 3".
    if (!menu.open.isEmpty()) {
        menu.entries.append({QStringLiteral("done"), counted(QStringLiteral("办结"), menu.open.size()),
                             QStringLiteral("check_circle"), QStringLiteral("green")});
    }
    if (!menu.done.isEmpty()) {
        menu.entries.append({QStringLiteral("undo_done"), counted(QStringLiteral("撤销办结"), menu.done.size()),
                             QStringLiteral("replay"), QStringLiteral("primary")});
    }
    // Added without a test, so even an empty selection gets a title and "删除 0".
    menu.entries.append({QStringLiteral("delete"), counted(QStringLiteral("删除"), selected.size()),
                         QStringLiteral("delete"), QStringLiteral("red")});
    return menu;
}
