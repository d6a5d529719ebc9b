#pragma once

#include "app_export.h"
#include "core/models/enums.h"
#include "design_system/keyed_list_model.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

class ModuleItem;
class ProviderContainer;

// One record of a module list: what its row shows is read from these columns when the row
// is drawn (see the model), so that opening a list of thousands costs one pass of copies.
struct ModuleRowLine
{
    qint64 id = 0;
    WorkModule module = WorkModule::meeting;
    QString title;
    QDateTime date;
    QString detail;
    bool demo = false;

    bool operator==(const ModuleRowLine &) const = default;
};

inline qint64 keyedListKey(const ModuleRowLine &line)
{
    return line.id;
}

// The rows of the records, in the given order; demo marks the ids of a guest's demo records.
LEDRA_APP_EXPORT QList<ModuleRowLine> moduleRowLines(const std::vector<ModuleItem> &records,
                                                     const QSet<qint64> &demoIds);
// The schema's summary of the row's detail ("" when there is none).
LEDRA_APP_EXPORT QString moduleRowSummary(const ModuleRowLine &line);
// "MM-dd HH:mm".
LEDRA_APP_EXPORT QString moduleRowDateText(const ModuleRowLine &line);
// What the search looks into, lower-cased: the title and the schema's search keys.
LEDRA_APP_EXPORT QStringList moduleRowSearchTexts(const ModuleRowLine &line);

class LEDRA_APP_EXPORT ModuleRowsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, SummaryRole, DateTextRole, DemoRole };

    explicit ModuleRowsModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<ModuleRowLine> &lines) { m_rows.replace(lines); }
    const QList<ModuleRowLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<ModuleRowLine> m_rows;
    // The summary of each row drawn so far, with the detail it was made from: made once per
    // change of a record, and only for rows that are drawn.
    mutable QHash<qint64, std::pair<QString, QString>> m_summaries;
};

// The searchable record list of one work module: its records newest first (the module's
// record stream), the query, the count line and the empty state's texts. The rows are made
// once per change of the records; the query only chooses among them.
class LEDRA_APP_EXPORT ModuleListState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The WorkModule by name.
    Q_PROPERTY(QString module READ module WRITE setModule NOTIFY moduleChanged)
    Q_PROPERTY(QString moduleTitle READ moduleTitle NOTIFY moduleChanged)
    Q_PROPERTY(QString moduleIcon READ moduleIcon NOTIFY moduleChanged)
    Q_PROPERTY(QColor moduleColor READ moduleColor NOTIFY moduleChanged)
    // "搜索会议…".
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY moduleChanged)
    // As typed: the search itself ignores surrounding blanks.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY listChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY listChanged)
    // The number of all records; 0 while they load.
    Q_PROPERTY(int total READ total NOTIFY listChanged)
    // "共 N 条", or "匹配 n / N 条" while a query is set.
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    // "共 N 条 · 按时间倒序": the module page's subtitle.
    Q_PROPERTY(QString pageSubtitle READ pageSubtitle NOTIFY listChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY listChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY listChanged)
    // "新建会议记录"; the empty state shows the button only while no query is set.
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY moduleChanged)
    Q_PROPERTY(ModuleRowsModel *rows READ rows CONSTANT)

public:
    explicit ModuleListState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    void attach(ProviderContainer &providers);

    QString module() const { return nameOf(m_module); }
    void setModule(const QString &name);
    QString moduleTitle() const;
    QString moduleIcon() const;
    QColor moduleColor() const;
    QString searchHint() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool searching() const { return !m_query.isEmpty(); }
    int total() const { return int(m_all.size()); }
    QString countText() const;
    QString pageSubtitle() const;
    bool empty() const { return m_rows.rowCount() == 0; }
    QString emptyTitle() const;
    QString emptyHint() const;
    QString createLabel() const;
    ModuleRowsModel *rows() { return &m_rows; }

signals:
    void moduleChanged();
    void listChanged();

private:
    void listen();
    void rebuild();
    void apply();

    QPointer<ProviderContainer> m_providers;
    QMetaObject::Connection m_recordsConnection;
    QMetaObject::Connection m_demoConnection;
    WorkModule m_module = WorkModule::meeting;
    QString m_query;
    QList<ModuleRowLine> m_all;
    // The search texts of m_all, made on the first search after a change of the records.
    QList<QStringList> m_searchTexts;
    ModuleRowsModel m_rows;
};
