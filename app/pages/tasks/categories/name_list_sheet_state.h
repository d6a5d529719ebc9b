#pragma once

#include "app_export.h"

#include "core/db/stream.h"
#include "core/platform/future_sequence.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "providers/task_sheet_services.h"
class TaskDao;

// The shared state of the category and the department management sheets: the list as it
// will be once the writes under way are done, the busy flag of a removal, and the writes,
// which run strictly one after another (list first, then the tasks), so that quick
// successive changes each start from the list the one before left and none is lost.
class LEDRA_APP_EXPORT NameListSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the category and department sheets make their own")

    Q_PROPERTY(TaskSheetServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    ~NameListSheetState() override;

    TaskSheetServices *services() const { return m_services; }
    void setServices(TaskSheetServices *services);
    QStringList names() const { return m_names; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE virtual bool canDelete(const QString &name) const;
    // Validates and, when the name may be added, queues the write; false on a refusal (the
    // field keeps its text).
    Q_INVOKABLE bool add(const QString &text);
    Q_INVOKABLE bool rename(const QString &oldName, const QString &text);
    // Works out the question (counting the tasks) and emits removalQuestion.
    Q_INVOKABLE void askRemove(const QString &name);
    // After the confirmed question.
    Q_INVOKABLE void remove(const QString &name);

signals:
    void servicesChanged();
    void namesChanged();
    void busyChanged();
    // The confirmation to show before removing.
    void removalQuestion(const QString &name, const QString &title, const QString &text);

protected:
    // What differs between the two lists.
    struct Policy
    {
        std::function<std::optional<QString>(const QString &, const QStringList &)> validateNew;
        std::function<std::optional<QString>(const QString &, const QString &, const QStringList &)> validateRename;
        std::function<QStringList(const QStringList &, const QString &)> removed;
        std::function<QFuture<void>(TaskDao &, const QStringList &)> saveList;
        std::function<QFuture<int>(TaskDao &, const QString &from, const std::optional<QString> &to)> reassign;
        std::function<Stream<QStringList>(TaskDao &)> watch;
        // The tasks of a removed entry go there (nothing: no value).
        std::optional<QString> removalTarget;
        QString pushKey;
        QString questionTitle;
        std::function<QString(const QString &name, qint64 count)> questionText;
        std::function<QString(const QString &name, int changed)> removedToast;
    };

    NameListSheetState(Policy policy, QObject *parent);
    // The number of live tasks of the entry, for the question.
    virtual QFuture<qint64> liveTaskCount(const QString &name) = 0;
    TaskDao *dao() const;

    QPointer<TaskSheetServices> m_services;

private:
    // Queues the save of the list, its push, and the task rewrite when `from` is given.
    void queueWrite(const QStringList &list, const std::optional<QString> &from, const std::optional<QString> &to,
                    std::function<void(int changed)> done);
    void setBusy(bool busy);

    Policy m_policy;
    QStringList m_names;
    QStringList m_stored;
    int m_pendingWrites = 0;
    bool m_busy = false;
    Subscription m_watch;
    FutureSequence m_writes{this};
};

// The work categories sheet.
class LEDRA_APP_EXPORT CategoryManageSheetState : public NameListSheetState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CategoryManageSheetState(QObject *parent = nullptr);
    bool canDelete(const QString &name) const override;

protected:
    QFuture<qint64> liveTaskCount(const QString &name) override;
};

// The departments sheet.
class LEDRA_APP_EXPORT DepartmentManageSheetState : public NameListSheetState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DepartmentManageSheetState(QObject *parent = nullptr);

protected:
    QFuture<qint64> liveTaskCount(const QString &name) override;
};
