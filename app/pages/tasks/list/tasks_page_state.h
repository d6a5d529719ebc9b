#pragma once

#include "app_export.h"
#include "core/tasks/task_line_item.h"
#include "core/db/tasks_table.h"
#include "core/tasks/task_batch_ops.h"
#include "core/tasks/task_row_menu.h"
#include "design_system/app_palette.h"
#include "design_system/app_toast.h"
#include "design_system/radial_menu_session.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppDatabase;
class AppNavigator;
class ProviderContainer;

// The task tab's own state and its row actions: select mode and the selection, the radial
// menu over a row with the entries that fit the targets, and the runs behind them and
// behind the selection bar (complete with undo, reopen, postpone, move to the recycle bin
// with restore). Writes go through TaskBatchOps and TaskDao; each run confirms with a
// toast. What needs a dialog or another sheet (the delete confirmation, the postpone sheet,
// sharing, the detail page) is asked of the view through a signal, and the view answers by
// calling back. Results that arrive after the page has gone change nothing and show no
// toast.
class LEDRA_APP_EXPORT TasksPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool selectMode READ selectMode NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList selectedIds READ selectedIdsForView NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // The ids in list order, handed in by the view (for "全选").
    Q_PROPERTY(QVariantList visibleIds READ visibleIdsForView WRITE setVisibleIds NOTIFY visibleIdsChanged)
    // A held radial menu is open: row taps, long presses and right clicks are ignored.
    Q_PROPERTY(RadialMenuSession *pressMenu READ pressMenu NOTIFY pressMenuChanged)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY toastChanged)
    // The colours of the menu's entries come from it.
    Q_PROPERTY(AppPalette palette READ palette WRITE setPalette NOTIFY paletteChanged)

public:
    explicit TasksPageState(QObject *parent = nullptr);
    ~TasksPageState() override;

    // Writes to the container's database, measures against its "now" and splits menu
    // targets by the statuses of the timeline's rows. Made in QML, the state attaches
    // itself to the engine's container.
    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;
    // The rows of the timeline (what the menu splits its targets by).
    void setListedRows(const QList<TimelineGroupData> &groups);
    // The listed row of task `id`, or null.
    const TaskLineItem *listedRow(qint64 id) const;
    // The time of the listed row of task `id`, now when none is listed.
    QDateTime listedTime(qint64 id) const;
    // The statuses of those of `ids` that are listed.
    QHash<qint64, TaskStatus> listedStatuses(const QList<qint64> &ids) const;

    bool selectMode() const { return m_selectMode; }
    const QList<qint64> &selectedIds() const { return m_selected; }
    QVariantList selectedIdsForView() const;
    int selectedCount() const { return static_cast<int>(m_selected.size()); }
    QVariantList visibleIdsForView() const;
    void setVisibleIds(const QVariantList &ids);
    RadialMenuSession *pressMenu() const { return m_pressMenu; }
    AppToast *toast() const { return m_toast; }
    void setToast(AppToast *toast);
    AppPalette palette() const { return m_palette; }
    void setPalette(const AppPalette &palette);

    // A row tap. A mouse or trackpad click works the desktop multi-selection first (Ctrl
    // toggles, Shift takes the run from the anchor, a plain click toggles while something is
    // selected); otherwise in select mode the row toggles, else its detail page opens.
    Q_INVOKABLE void tapRow(qint64 id, bool mouseLike = false, bool ctrl = false, bool shift = false);
    // A click on the list's empty space: with a mouse or a trackpad it leaves select mode.
    Q_INVOKABLE void blankTap(bool mouseLike);
    // Opens the task's detail page, also in select mode (a result of the global search).
    Q_INVOKABLE void openTask(qint64 id);
    Q_INVOKABLE bool isSelected(qint64 id) const { return m_selected.contains(id); }
    Q_INVOKABLE void enterSelectMode(qint64 id);
    Q_INVOKABLE void selectAllVisible();
    Q_INVOKABLE void exitSelectMode();
    // Escape on the page: leaves select mode. False (and nothing) when not in it, so that the
    // key goes on.
    Q_INVOKABLE bool leaveSelectMode();

    // Opens the radial menu over a row at the global position in a window of that size.
    // Held (a long press in a narrow window) or interactive (a right click, or a long
    // press in a wide window). Gives the session for the view to draw; null while a held
    // menu is open.
    Q_INVOKABLE RadialMenuSession *openMenu(qint64 id, qreal x, qreal y, qreal windowWidth, qreal windowHeight,
                                            qreal topInset, bool interactive);
    // The menu as it would open over the row, for the view and for tests.
    RowMenu menuFor(qint64 id) const;
    // The held gesture: moves, release and cancel.
    Q_INVOKABLE void pressMoved(qreal x, qreal y);
    Q_INVOKABLE void pressReleased();
    Q_INVOKABLE void pressCancelled();

    // The runs. Each does nothing with an empty set.
    void runComplete(const QList<qint64> &ids);
    void runResume(const QList<qint64> &ids);
    // Asks the view to confirm, then deletes on deleteConfirmed.
    void runDelete(const QList<qint64> &ids);
    Q_INVOKABLE void deleteConfirmed(const QVariantList &ids);
    Q_INVOKABLE void postponeTo(qint64 id, const QDateTime &deadline);
    // The done circle of a to-do row.
    Q_INVOKABLE void toggleDone(qint64 id);
    // The selection bar's complete and delete: on a copy of the selection, or the toast
    // "先勾选任务" when it is empty.
    Q_INVOKABLE void completeSelection();
    Q_INVOKABLE void deleteSelection();
    // The selection bar's share: one task opens its share picker; more show a toast, then
    // their event cards one after the other (tasks gone meanwhile are skipped).
    Q_INVOKABLE void shareSelection();
    // The event card asked for by shareSelection() has closed: the next one opens.
    Q_INVOKABLE void eventShareClosed();
    // Pull to refresh: the overdue scan; emits refreshed when it is done.
    Q_INVOKABLE void refresh();

signals:
    void selectionChanged();
    void visibleIdsChanged();
    void pressMenuChanged();
    void toastChanged();
    void paletteChanged();
    // The view asks "删除任务" for that many tasks and answers with deleteConfirmed(ids).
    void deleteConfirmationRequested(const QVariantList &ids, int count);
    // The view opens the quick postpone sheet and answers with postponeTo(id, deadline).
    void postponeRequested(qint64 id, const QDateTime &deadline, const QDateTime &now);
    void shareRequested(qint64 id);
    // The view opens the event card of the task and calls eventShareClosed() when it closes.
    void eventShareRequested(qint64 id);
    void refreshed();

private:
    void setSelection(const QList<qint64> &ids, bool selectMode);
    void runEntry(const QString &entryId, qint64 pressedId, const RowMenu &menu);
    void showToast(const QString &message, const QString &icon, const QString &actionLabel = QString(),
                   std::function<void()> onAction = {});
    TaskDao *dao() const;
    void shareNextEventCard();

    AppDatabase *m_db = nullptr;
    QDateTime m_now;
    QPointer<AppToast> m_toast;
    QPointer<AppNavigator> m_navigator;
    AppPalette m_palette;
    bool m_selectMode = false;
    QList<qint64> m_selected;
    // Where a Shift-click range starts.
    std::optional<qint64> m_anchor;
    QList<qint64> m_visible;
    QList<qint64> m_eventShareQueue;
    // The timeline's rows, shared with the list that shows them; looked through by id when a
    // row is tapped or pressed, rather than kept in tables of every task.
    QList<TimelineGroupData> m_listed;
    QPointer<RadialMenuSession> m_pressMenu;
};
