#pragma once

#include "app_export.h"
#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rows of one calendar list or grid for a QML view: each row a map of ready-to-show
// values computed once per change, with a "key" that names it. New rows are applied row by
// row, matched by key: rows that stay keep their delegates, changed rows report a data
// change, and only new rows are inserted and vanished ones removed.
class LEDRA_APP_EXPORT CalendarRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // roles: the names of the map values that delegates read ("key" is always one).
    explicit CalendarRowsModel(const QStringList &roles, QObject *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // The row's value of a role (for tests); invalid outside the rows.
    Q_INVOKABLE QVariant valueAt(int row, const QString &role) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QStringList m_roles;
    QList<QVariantMap> m_rows;
};
