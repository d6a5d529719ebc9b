#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Attachment;
class ModuleItem;
class ProviderContainer;
class Task;

// One file of the knowledge base as its line draws it, made once per change of the data.
struct KnowledgeLine
{
    qint64 id = 0;
    QString name;
    // Lower-case extension, and its type block's text (upper case, at most four letters).
    QString extension;
    QString typeText;
    // "来自任务 · …", "来自会议 · …", "文件柜 · 依据".
    QString source;
    QStringList tags;
    bool isTask = false;
    bool isModule = false;
    bool uploaded = false;

    bool operator==(const KnowledgeLine &) const = default;
};

inline qint64 keyedListKey(const KnowledgeLine &line)
{
    return line.id;
}

// The tag every cabinet file of the knowledge base carries.
inline const QString kBasisTag = QStringLiteral("依据");

// The knowledge base of the attachments (newest first): every task attachment, every module
// record attachment and every cabinet file whose parsed tags hold 依据 exactly, each with its
// source label. Tasks and records give the labels' titles.
LEDRA_APP_EXPORT std::vector<KnowledgeLine> knowledgeLines(const std::vector<Attachment> &attachments,
                                                           const std::vector<Task> &tasks,
                                                           const std::vector<ModuleItem> &records);

// Keeps the knowledge base of the container's attachments, tasks and records beside the
// container for as long as it lives, so that opening the knowledge view reads it instead of
// passing over every file. The lines are made again, on the first read after such a change,
// only when the attachments or the records changed; a change of the tasks alone only names
// the task files' sources again, looking up the few tasks that have files.
class LEDRA_APP_EXPORT KnowledgeBaseCache : public QObject
{
    Q_OBJECT

public:
    // The container's cache, made on first use.
    static KnowledgeBaseCache &of(ProviderContainer &providers);

    // knowledgeLines() of the container's values; shared, never changed once handed out.
    std::shared_ptr<const std::vector<KnowledgeLine>> lines();

private:
    explicit KnowledgeBaseCache(ProviderContainer &providers);

    ProviderContainer &m_providers;
    // The revisions of the attachments and the records, then of the tasks, last read.
    std::optional<std::pair<quint64, quint64>> m_filesInputs;
    std::optional<quint64> m_tasksRevision;
    std::vector<KnowledgeLine> m_lines;
    // The row of each task file in m_lines and its task's id.
    std::vector<std::pair<size_t, qint64>> m_taskRows;
    std::shared_ptr<const std::vector<KnowledgeLine>> m_shared;
};

// The lines that the filter keeps: "" all, "__task", "__module", or a tag (compared exactly
// with the parsed tags).
LEDRA_APP_EXPORT bool knowledgeFilterKeeps(const KnowledgeLine &line, const QString &filter);
// The query (trimmed, lower case) is in the lower-case name or in a lower-case tag.
LEDRA_APP_EXPORT bool knowledgeSearchKeeps(const KnowledgeLine &line, const QString &query);

class LEDRA_APP_EXPORT KnowledgeListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, ExtensionRole, TypeTextRole, SourceRole, TagsRole, UploadedRole };

    explicit KnowledgeListModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<KnowledgeLine> &lines) { m_rows.replace(lines); }
    const QList<KnowledgeLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<KnowledgeLine> m_rows;
};

// The knowledge view: the tab, the search text and the filter, over the knowledge base of the
// container's attachments, tasks and module records. The base is read from the container's
// KnowledgeBaseCache on each change of the data; the search and the filter only choose among
// its lines.
class LEDRA_APP_EXPORT KnowledgeViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY listChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY listChanged)
    // {key, label, selected}: 全部, 任务附件, 模块附件, then the tags in scope.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY listChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(KnowledgeListModel *files READ files CONSTANT)

public:
    explicit KnowledgeViewState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);

    int tab() const { return m_tab; }
    void setTab(int tab);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QVariantList chips() const { return m_chips; }
    QString countText() const;
    bool empty() const { return m_files.rowCount() == 0; }
    bool loading() const { return m_loading; }
    KnowledgeListModel *files() { return &m_files; }

    void classBegin() override {}
    void componentComplete() override;

    // Out of sight between two openings of a kept view: the changes of the data are left
    // unread until reopen().
    Q_INVOKABLE void rest();
    // Opened again: the first tab, no search, no filter, over the data as it is now.
    Q_INVOKABLE void reopen();

signals:
    void tabChanged();
    void listChanged();

private:
    void rebuild();
    // Takes the cache's lines and the loading state; false when both are as they were, so
    // that what is shown stands.
    bool takeBase();
    void apply();

    QPointer<ProviderContainer> m_providers;
    bool m_resting = false;
    // A change of the data arrived while resting.
    bool m_missedChange = false;
    int m_tab = 0;
    QString m_search;
    QString m_filter;
    bool m_loading = true;
    std::shared_ptr<const std::vector<KnowledgeLine>> m_base;
    QVariantList m_chips;
    KnowledgeListModel m_files;
};
