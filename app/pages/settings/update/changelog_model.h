#pragma once

#include "app_export.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The version history as a list model for the history page: one row per release, newest
// first, the first marked as the latest.
class LEDRA_APP_EXPORT ChangelogModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { VersionRole = Qt::UserRole + 1, BuildRole, HeaderRole, DateRole, ItemsRole, LatestRole };

    explicit ChangelogModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
