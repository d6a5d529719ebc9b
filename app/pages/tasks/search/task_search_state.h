#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "core/tasks/recent_searches.h"
#include "design_system/keyed_list_model.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class ProviderContainer;

// One row of the global search's results: a task or a cabinet file, with the texts it shows.
struct SearchResultLine
{
    bool isTask = true;
    qint64 id = 0;
    QString name;
    QString subtitle;
    // Tasks: "progress", "done" or "overdue", and the pill's text.
    QString status;
    QString statusLabel;
    // Files only.
    bool isImage = false;

    bool operator==(const SearchResultLine &) const = default;
};

// Tasks and files may share an id: the key keeps them apart.
inline qint64 keyedListKey(const SearchResultLine &line)
{
    return line.id * 2 + (line.isTask ? 0 : 1);
}

// A result as the list holds it: its key and its line, shared with the search's prepared row,
// so that a result changes hands (into a query's results, into the list) without its texts
// being copied or even read.
struct SearchResultRow
{
    qint64 key = 0;
    std::shared_ptr<const SearchResultLine> line;

    static SearchResultRow of(const SearchResultLine &line)
    {
        return {keyedListKey(line), std::make_shared<const SearchResultLine>(line)};
    }
    bool operator==(const SearchResultRow &other) const
    {
        return key == other.key && (line == other.line || (line && other.line && *line == *other.line));
    }
    friend qint64 keyedListKey(const SearchResultRow &row) { return row.key; }
};

// The results in list order, the tasks first; rows that stay from one query to the next keep
// their place (and their delegates), new ones are inserted and gone ones removed.
class LEDRA_APP_EXPORT SearchResultsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        IsTaskRole = Qt::UserRole + 1,
        IdRole,
        NameRole,
        SubtitleRole,
        StatusRole,
        StatusLabelRole,
        IsImageRole
    };

    explicit SearchResultsModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<SearchResultRow> &rows) { m_rows.replace(rows); }
    int size() const { return m_rows.size(); }
    // A copy of the rows' lines.
    QList<SearchResultLine> lines() const;

private:
    KeyedRows<SearchResultRow> m_rows;
};

// The global search sheet: one query over the live tasks and the cabinet's files, with the
// results following the database while the sheet is open. With a blank query every live
// task is listed by deadline and no file. Each task and file is prepared for searching once
// per change of its row (its lower-cased texts and its row's texts); a typed query is applied
// after a short pause in typing, and only then do the results (and the texts that depend on
// the query) change.
class LEDRA_APP_EXPORT TaskSearchState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The text as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // Of the query that the results are for.
    Q_PROPERTY(bool queryBlank READ queryBlank NOTIFY resultsChanged)
    Q_PROPERTY(SearchResultsModel *results READ results CONSTANT)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY resultsChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY resultsChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)
    // The line shown when nothing is found.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY resultsChanged)

public:
    // How long typing must pause before a query is applied.
    static constexpr int kTypingPauseMs = 120;

    explicit TaskSearchState(QObject *parent = nullptr);

    // Follows the container's live tasks and attachments. Made in QML, the state attaches
    // itself to the engine's container.
    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;
    // What the watches deliver; also for tests.
    void setTasks(const std::vector<Task> &tasks);
    // The same when only the tasks of `changedIds` differ from those set before (added,
    // changed or gone): only their rows are prepared again and put in their places.
    void setTasks(const std::vector<Task> &tasks, const QSet<qint64> &changedIds);
    void setAttachments(const std::vector<Attachment> &attachments);

    QString query() const { return m_query; }
    // Applied after the typing pause (see applyQuery()).
    void setQuery(const QString &query);
    // Applies the typed query at once (the pause's end).
    void applyQuery();
    bool queryBlank() const { return m_applied.trimmed().isEmpty(); }
    SearchResultsModel *results() { return &m_results; }
    int taskCount() const { return m_taskCount; }
    int fileCount() const { return m_results.size() - m_taskCount; }
    int resultCount() const { return m_results.size(); }
    QString emptyText() const;

signals:
    void queryChanged();
    void resultsChanged();

private:
    // A row prepared for the search: its lower-cased texts joined by a separator that no
    // query holds, and its result line.
    struct Prepared
    {
        QString folded;
        SearchResultRow line;
        // A task's deadline, which orders the tasks (then the id).
        QDateTime deadline;
    };
    template<class Row>
    struct PreparedRow
    {
        Row row;
        Prepared prepared;
    };

    // What one query found: the places in m_tasks and m_files of the rows that hold it, and
    // their result lines.
    struct Found
    {
        QString query;
        std::vector<int> taskAt;
        std::vector<int> fileAt;
        QList<SearchResultRow> lines;

        qsizetype count() const { return lines.size(); }
    };

    void prepareTasks(const std::vector<Task> &tasks);
    // False when the rows prepared before do not fit (then prepare them all).
    bool prepareChangedTasks(const std::vector<Task> &tasks, const QSet<qint64> &changed);
    Prepared preparedTask(const Task &task) const;
    void prepareFiles(const std::vector<Attachment> &attachments);
    void refresh();
    // What the needle (trimmed, lower-cased, not blank) finds in the prepared rows.
    const Found &find(const QString &needle);

    QDateTime m_now;
    QString m_query;
    QString m_applied;
    QTimer m_pause;
    // The live tasks by deadline (then id) and the cabinet's files in their order, each
    // prepared once per change of its row; kept by id for the next change.
    std::vector<Prepared> m_tasks;
    std::vector<Prepared> m_files;
    QHash<qint64, PreparedRow<Task>> m_taskCache;
    QHash<qint64, PreparedRow<Attachment>> m_fileCache;
    // The live task list the task rows were prepared from, to ask which tasks the next one
    // changed.
    std::shared_ptr<const std::vector<Task>> m_preparedTasks;
    SearchResultsModel m_results;
    int m_taskCount = 0;
    // What the last few queries found in the rows prepared now, and every task's line for the
    // blank query; both let go when the rows change.
    RecentSearches<Found> m_recent;
    std::optional<QList<SearchResultRow>> m_allTasks;
};
