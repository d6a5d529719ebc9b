#pragma once

#include "app_export.h"
#include "design_system/app_palette.h"
#include "design_system/app_toast.h"
#include "design_system/radial_menu_session.h"
#include "pages/shell/desktop_task_list_model.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppDatabase;
class DesktopState;
class ProviderContainer;
class TaskDao;

// The desktop task column: the timeline or to-do rows of the task list narrowed by the
// desktop search, the active filter chips, the empty state, the multi-selection with its
// bar, and the runs behind the row menus and the selection bar (complete with undo, reopen,
// postpone, move to the recycle bin with restore, share one after another). Writes go through
// TaskBatchOps and TaskDao and end in a toast; what needs a dialog (the delete confirmation,
// the postpone sheet, the share picker) is asked of the view by a signal, answered by a call.
// Toasts of runs that end after the column has gone are dropped; the selection is still
// cleared, since it belongs to the shell.
class LEDRA_APP_EXPORT DesktopMidColumnState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(DesktopTaskListModel *model READ model CONSTANT)
    Q_PROPERTY(bool todoMode READ todoMode NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY changed)
    // What shows in place of an empty list: "search", "loading" or "filter".
    Q_PROPERTY(QString emptyKind READ emptyKind NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString footerHint READ footerHint NOTIFY changed)
    // Empty while no category filter is set.
    Q_PROPERTY(QString categoryChip READ categoryChip NOTIFY changed)
    // The status filter's label; empty for all.
    Q_PROPERTY(QString statusChip READ statusChip NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool doneFolded READ doneFolded NOTIFY changed)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY toastChanged)
    // The colours of the menu entries come from it.
    Q_PROPERTY(AppPalette palette READ palette WRITE setPalette NOTIFY paletteChanged)

public:
    explicit DesktopMidColumnState(QObject *parent = nullptr);
    ~DesktopMidColumnState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    DesktopTaskListModel *model() { return &m_model; }
    bool todoMode() const;
    QDateTime now() const { return m_now; }
    bool listEmpty() const { return m_model.empty(); }
    QString emptyKind() const;
    QString emptyText() const;
    QString footerHint() const;
    QString categoryChip() const;
    QString statusChip() const;
    int selectedCount() const;
    bool doneFolded() const { return m_model.doneFolded(); }
    AppToast *toast() const { return m_toast; }
    void setToast(AppToast *toast);
    AppPalette palette() const { return m_palette; }
    void setPalette(const AppPalette &palette);

    // A row tap. From a mouse or trackpad it first goes through the multi-selection (with
    // the Ctrl and Shift state of its press); a tap that the selection does not take, and
    // every tap of a finger or pen, shows the task in the detail pane.
    Q_INVOKABLE void tapRow(double id, bool mouseLike, bool ctrl, bool shift);
    // A tap on the list's empty part: clears the selection when it came from a mouse or
    // trackpad.
    Q_INVOKABLE void blankTap(bool mouseLike);
    // A right click at the global position in a window of that size: the batch menu while
    // tasks are selected, else the row's own menu. Gives the session for the view to draw.
    Q_INVOKABLE RadialMenuSession *openMenu(double id, qreal x, qreal y, qreal windowWidth, qreal windowHeight);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    // The selection bar's actions, each over a copy of the whole selection.
    Q_INVOKABLE void completeSelection();
    Q_INVOKABLE void deleteSelection();
    Q_INVOKABLE void shareSelection();
    // The done circle of a to-do row.
    Q_INVOKABLE void toggleDone(double id);
    Q_INVOKABLE void toggleDoneFold();
    Q_INVOKABLE void toggleMode();
    Q_INVOKABLE void clearCategoryFilter();
    Q_INVOKABLE void clearStatusFilter();
    // The filter panel's dialog opened and closed.
    Q_INVOKABLE void filterPanelOpened();
    Q_INVOKABLE void filterPanelClosed();
    // The answers of the view's dialogs.
    Q_INVOKABLE void deleteConfirmed(const QVariantList &ids);
    Q_INVOKABLE void postponeTo(double id, const QDateTime &deadline);
    Q_INVOKABLE void sharePickerClosed();

    // The runs, for the menus and the selection bar. Each does nothing with no ids.
    void runComplete(const QList<qint64> &ids);
    void runResume(const QList<qint64> &ids);
    // Asks for the confirmation; deleteConfirmed goes on.
    void runDelete(const QList<qint64> &ids);
    void runShare(const QList<qint64> &ids);

signals:
    void changed();
    void selectionChanged();
    void toastChanged();
    void paletteChanged();
    // The view asks "删除任务" for that many tasks and answers with deleteConfirmed(ids).
    void deleteConfirmationRequested(const QVariantList &ids, int count);
    // The view opens the quick postpone sheet and answers with postponeTo(id, deadline).
    void postponeRequested(double id, const QDateTime &deadline, const QDateTime &now);
    // The view opens the share picker for the task and calls sharePickerClosed() when it
    // has closed.
    void sharePickerRequested(double id);

private:
    // Several inputs often change in one go (a new task list invalidates both views, the
    // counts and the mode's list): the rows are rebuilt once, when the event loop next runs.
    void scheduleReload();
    void reload();
    void syncSelection();
    void runEntry(const QString &entryId, qint64 id, const QList<qint64> &openIds, const QList<qint64> &doneIds,
                  const QList<qint64> &allIds);
    void showToast(const QString &message, const QString &icon, const QString &actionLabel = QString(),
                   std::function<void()> onAction = {});
    void shareNext();
    TaskDao *dao() const;

    QPointer<ProviderContainer> m_providers;
    DesktopState *m_desktop = nullptr;
    AppDatabase *m_db = nullptr;
    DesktopTaskListModel m_model;
    QDateTime m_now;
    QPointer<AppToast> m_toast;
    AppPalette m_palette;
    bool m_reloadPending = false;
    QList<qint64> m_shareQueue;
    bool m_shareWaiting = false;
};
