#pragma once

#include "app_export.h"
#include "core/tasks/task_line_search.h"
#include "design_system/app_palette.h"
#include "design_system/app_toast.h"
#include "design_system/radial_menu_session.h"
#include "pages/shell/desktop/task_column/desktop_task_list_model.h"
#include "pages/shell/desktop/task_column/desktop_task_runs.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DesktopState;
class ProviderContainer;
class ProviderRevisions;
class TaskRowChanges;

// The desktop task column: the timeline or to-do rows of the task list narrowed by the
// desktop search, the active filter chips, the empty state, the multi-selection with its
// bar, and the row menus, whose entries and the selection bar's buttons start the runs of
// `runs` (DesktopTaskRuns).
class LEDRA_APP_EXPORT DesktopMidColumnState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(DesktopTaskListModel *model READ model CONSTANT)
    // The view answers the runs' dialogs through it.
    Q_PROPERTY(DesktopTaskRuns *runs READ runs CONSTANT)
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
    DesktopTaskRuns *runs() { return &m_runs; }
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

signals:
    void changed();
    void selectionChanged();
    void toastChanged();
    void paletteChanged();

private:
    // Several inputs often change in one go (a new task list invalidates both views, the
    // counts and the mode's list): the rows are rebuilt once, when the event loop next runs.
    void scheduleReload();
    void reload();
    void syncSelection();
    void runEntry(const QString &entryId, qint64 id, const QList<qint64> &openIds, const QList<qint64> &doneIds,
                  const QList<qint64> &allIds);

    QPointer<ProviderContainer> m_providers;
    DesktopState *m_desktop = nullptr;
    DesktopTaskListModel m_model;
    DesktopTaskRuns m_runs;
    QDateTime m_now;
    QPointer<AppToast> m_toast;
    AppPalette m_palette;
    bool m_reloadPending = false;
    // The rows' lower-cased texts, kept from one search to the next.
    LineSearchIndex m_search;
    // Which tasks changed since the rows shown were read, and whether anything else they
    // depend on (filters, search, mode, time, marks) changed since.
    TaskRowChanges *m_taskChanges = nullptr;
    std::unique_ptr<ProviderRevisions> m_shownInputs;
    quint64 m_shownTasks = 0;
};
