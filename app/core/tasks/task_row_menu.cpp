/*
 * Works out the row menu from plain values and changes nothing itself. The target list is settled
 * first, then split by status into open and done tasks. The title, the entries offered and the
 * counts in their labels all follow from those lists, so a label's number and the tasks its entry
 * covers cannot differ. Entries appear in the order they are appended.
 */
#include "core/tasks/task_row_menu.h"

namespace {

QString countedInSelection(const QString &label, bool selectMode, qsizetype count)
{
    return selectMode ? label + QLatin1Char(' ') + QString::number(count) : label;
}

}  // namespace

RowMenu buildRowMenu(qint64 pressedId, bool selectMode, const QList<qint64> &selection,
                     const QHash<qint64, TaskStatus> &statuses)
{
    RowMenu menu;
    if (selectMode) {
        // The pressed row may lie outside the selection. It is added once at most, since a
        // repeated id would be counted twice in the title and labels.
        menu.targets = selection;
        if (!menu.targets.contains(pressedId))
            menu.targets.append(pressedId);
    } else {
        menu.targets = {pressedId};
    }
    for (qint64 id : menu.targets) {
        // Whatever is not done, overdue tasks included, goes to the open targets.
        const bool done = statuses.value(id, TaskStatus::progress) == TaskStatus::done;
        (done ? menu.doneTargets : menu.openTargets).append(id);
    }
    const bool pressedDone = statuses.value(pressedId, TaskStatus::progress) == TaskStatus::done;
    menu.title = selectMode ? QStringLiteral("已选 ") + QString::number(menu.targets.size()) : QStringLiteral("取消");

    if (!menu.openTargets.isEmpty() && (selectMode || !pressedDone)) {
        menu.entries.append({QStringLiteral("done"),
                             countedInSelection(QStringLiteral("办结"), selectMode, menu.openTargets.size()),
                             QStringLiteral("check_circle"), QStringLiteral("green")});
    }
    // A mixed selection offers both entries: with 3 open and 2 done targets the labels read "办结
    // 3", "撤销办结 2" and "删除 5".
    if (!menu.doneTargets.isEmpty()) {
        menu.entries.append({QStringLiteral("undo_done"),
                             countedInSelection(QStringLiteral("撤销办结"), selectMode, menu.doneTargets.size()),
                             QStringLiteral("replay"), QStringLiteral("primary")});
    }
    // Outside select mode there is just the pressed row, so its own status decides about
    // postponing.
    if (!selectMode) {
        if (!pressedDone) {
            menu.entries.append({QStringLiteral("postpone"), QStringLiteral("延期"), QStringLiteral("event_repeat"),
                                 QStringLiteral("orange")});
        }
        menu.entries.append(
            {QStringLiteral("select"), QStringLiteral("多选"), QStringLiteral("checklist"), QStringLiteral("primary")});
        menu.entries.append(
            {QStringLiteral("share"), QStringLiteral("分享"), QStringLiteral("share"), QStringLiteral("primary")});
    }
    menu.entries.append({QStringLiteral("delete"),
                         countedInSelection(QStringLiteral("删除"), selectMode, menu.targets.size()),
                         QStringLiteral("delete"), QStringLiteral("red")});
    return menu;
}

QString countedToast(const QString &words, int count)
{
    return count > 1 ? words + QLatin1Char(' ') + QString::number(count) + QStringLiteral(" 条") : words;
}
