#pragma once

#include "app_export.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The records tab's category management sheet: one row per work category with its task
// count, rename, delete and add. Every change writes the whole category list, and a rename
// or a removal moves the tasks in the same transaction, so the list and the tasks never
// disagree; then it asks the sync engine to push "work_categories". A category with tasks,
// and "任务", cannot be deleted. A failed write shows a toast, clears the busy flag and shows
// the stored list again.
class LEDRA_APP_EXPORT RecordsCategorySheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {name, count, countText ("3 条"), hasTasks, deletable}, one per work category.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // A removal runs: the row controls are inert.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit RecordsCategorySheetState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QVariantList rows() const;
    bool busy() const { return m_busy; }
    // The list as it will be once the writes under way are done.
    QStringList names() const;

    // The delete control: a category that may go is asked about (removalQuestion); any other
    // gets its refusal toast.
    Q_INVOKABLE void tapDelete(const QString &name);
    // The confirmed removal: the list without the name, its tasks (none, unless some came
    // meanwhile) filed under "任务".
    Q_INVOKABLE void remove(const QString &name);
    // False when refused (the refusal is toasted and nothing changes).
    Q_INVOKABLE bool rename(const QString &oldName, const QString &text);
    Q_INVOKABLE bool add(const QString &text);

signals:
    void rowsChanged();
    void busyChanged();
    void toastRequested(const QString &message, const QString &icon);
    // The confirmation to show before removing.
    void removalQuestion(const QString &name, const QString &title, const QString &text);

private:
    int countOf(const QString &name) const;
    // The refusal of deleting the category, or nothing when it may go.
    std::optional<QString> deleteRefusal(const QString &name) const;
    // Writes the list (and moves the tasks from `from` to `to`), pushes, then toasts `done`.
    void write(const QStringList &list, const std::optional<QString> &from, const QString &to, const QString &done,
               bool removal);
    void setBusy(bool busy);

    ProviderContainer *m_providers = nullptr;
    // The list the writes under way will leave; nothing while none runs.
    std::optional<QStringList> m_pending;
    int m_pendingWrites = 0;
    bool m_busy = false;
};
