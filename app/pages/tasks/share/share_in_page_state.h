#pragma once

#include "app_export.h"
#include "core/devices/share_in_item.h"
#include "design_system/keyed_list_model.h"
#include "providers/share_in_list_model.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// One task the picker offers.
struct ShareInCandidate
{
    qint64 id = 0;
    QString name;
    QString code;

    bool operator==(const ShareInCandidate &) const = default;
};
inline qint64 keyedListKey(const ShareInCandidate &candidate)
{
    return candidate.id;
}

// The task picker's rows.
class LEDRA_APP_EXPORT ShareInCandidateModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the share-in page's state")

public:
    enum Role { TaskIdRole = Qt::UserRole + 1, NameRole, CodeRole };

    explicit ShareInCandidateModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCandidates(const QList<ShareInCandidate> &rows) { m_rows.replace(rows); }
    const QList<ShareInCandidate> &candidates() const { return m_rows.entries(); }

private:
    KeyedRows<ShareInCandidate> m_rows{this};
};

// The share-in page: the files shared into the application and staged, each to be attached
// to a task (through the task picker) or removed. The picker offers the live tasks of any
// status, newest assignment first, at most 50, filtered by a case-insensitive name search.
// Made in QML, it attaches itself to the engine's container.
class LEDRA_APP_EXPORT ShareInPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ShareInListModel *items READ items CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(ShareInCandidateModel *candidates READ candidates CONSTANT)
    Q_PROPERTY(int candidateCount READ candidateCount NOTIFY candidatesChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    explicit ShareInPageState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    ShareInListModel *items() { return &m_items; }
    int count() const { return int(m_items.tiles().size()); }
    ShareInCandidateModel *candidates() { return &m_candidates; }
    int candidateCount() const { return int(m_candidates.candidates().size()); }
    QString query() const { return m_query; }
    void setQuery(const QString &query);

    // Removes the staged file and its copy; toast "已移除「名称」".
    Q_INVOKABLE void remove(const QString &itemId);
    // Attaches the staged file to the task; the tile goes when it was imported.
    Q_INVOKABLE void attachTo(const QString &itemId, double taskId);
    // The picker opens: the search starts empty.
    Q_INVOKABLE void resetQuery() { setQuery(QString()); }

signals:
    void countChanged();
    void candidatesChanged();
    void queryChanged();
    void toastRequested(const QString &message, const QString &icon);

private:
    void reloadItems();
    void refilter();
    std::optional<ShareInItem> itemOf(const QString &id) const;

    QPointer<ProviderContainer> m_providers;
    ShareInListModel m_items;
    ShareInCandidateModel m_candidates;
    QString m_query;
};
