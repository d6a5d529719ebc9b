#pragma once

#include "app_export.h"
#include "core/models/enums.h"
#include "design_system/app_toast.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppDatabase;
class DesktopState;
class TaskDao;

// The runs behind the desktop task column's menus and selection bar: complete (with an undo
// that puts repeating tasks back), reopen, postpone, move to the recycle bin (after the view's
// confirmation, with restore) and share one task after another. Writes go through
// TaskBatchOps and TaskDao and end in a toast. The batch runs clear the shell's selection
// when their writes are done, also when the column has gone meanwhile; their toasts then are
// dropped. What needs a dialog is asked of the view by a signal and answered by a call.
class LEDRA_APP_EXPORT DesktopTaskRuns : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit DesktopTaskRuns(QObject *parent = nullptr);

    void attach(AppDatabase &db, DesktopState &desktop, const QDateTime &now);
    // The container's "now" moved on (a new day).
    void setNow(const QDateTime &now) { m_now = now; }
    void setToast(AppToast *toast);

    // Each does nothing with no ids.
    void runComplete(const QList<qint64> &ids);
    void runResume(const QList<qint64> &ids);
    // Asks for the confirmation; deleteConfirmed goes on.
    void runDelete(const QList<qint64> &ids);
    // Asks for the postpone sheet on the task's deadline (now when it has none); postponeTo
    // saves the pick.
    void runPostpone(qint64 id, const QDateTime &deadline);
    // One id: its share picker; more: a toast, then one picker after the other. Tasks that
    // no longer exist are skipped without a word.
    void runShare(const QList<qint64> &ids);
    // The done circle of a to-do row, for a row of that status; the selection is untouched.
    void toggleDone(qint64 id, TaskStatus status);

    // The answers of the view's dialogs.
    Q_INVOKABLE void deleteConfirmed(const QVariantList &ids);
    Q_INVOKABLE void postponeTo(double id, const QDateTime &deadline);
    Q_INVOKABLE void sharePickerClosed();

signals:
    // The view asks "删除任务" for that many tasks and answers with deleteConfirmed(ids).
    void deleteConfirmationRequested(const QVariantList &ids, int count);
    // The view opens the quick postpone sheet and answers with postponeTo(id, deadline).
    void postponeRequested(double id, const QDateTime &deadline, const QDateTime &now);
    // The view opens the share picker for the task and calls sharePickerClosed() when it
    // has closed.
    void sharePickerRequested(double id);

private:
    void showToast(const QString &message, const QString &icon, const QString &actionLabel = QString(),
                   std::function<void()> onAction = {});
    void shareNext();
    TaskDao *dao() const;

    AppDatabase *m_db = nullptr;
    DesktopState *m_desktop = nullptr;
    QDateTime m_now;
    QPointer<AppToast> m_toast;
    QList<qint64> m_shareQueue;
    bool m_shareWaiting = false;
};
