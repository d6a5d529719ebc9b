#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class ProviderContainer;

// The global search sheet: one query over the live tasks and the cabinet's files, with the
// results following the database while the sheet is open. With a blank query every live
// task is listed by deadline and no file.
class LEDRA_APP_EXPORT TaskSearchState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool queryBlank READ queryBlank NOTIFY queryChanged)
    // Task rows as {id, name, subtitle, status ("progress", "done", "overdue"), statusLabel}.
    Q_PROPERTY(QVariantList taskResults READ taskResults NOTIFY resultsChanged)
    // File rows as {id, name, subtitle, isImage}.
    Q_PROPERTY(QVariantList fileResults READ fileResults NOTIFY resultsChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)
    // The line shown when nothing is found.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY resultsChanged)

public:
    explicit TaskSearchState(QObject *parent = nullptr);

    // Follows the container's live tasks and attachments. Made in QML, the state attaches
    // itself to the engine's container.
    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;
    // What the watches deliver; also for tests.
    void setTasks(const std::vector<Task> &tasks);
    void setAttachments(const std::vector<Attachment> &attachments);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool queryBlank() const { return m_query.trimmed().isEmpty(); }
    QVariantList taskResults() const { return m_taskRows; }
    QVariantList fileResults() const { return m_fileRows; }
    int resultCount() const { return static_cast<int>(m_taskRows.size() + m_fileRows.size()); }
    QString emptyText() const;

signals:
    void queryChanged();
    void resultsChanged();

private:
    void refresh();

    QDateTime m_now;
    QString m_query;
    // Shared with the container's streams; null before the first value.
    std::shared_ptr<const std::vector<Task>> m_tasks;
    std::shared_ptr<const std::vector<Attachment>> m_attachments;
    QVariantList m_taskRows;
    QVariantList m_fileRows;
};
