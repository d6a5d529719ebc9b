#include "pages/settings/update/changelog_model.h"

#include "pages/settings/update/changelog.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>

ChangelogModel::ChangelogModel(QObject *parent) : QAbstractListModel(parent) {}

int ChangelogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(changelogEntries().size());
}

QVariant ChangelogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ChangelogEntry &entry = changelogEntries().at(index.row());
    switch (role) {
    case VersionRole:
        return entry.version;
    case BuildRole:
        return entry.build;
    case HeaderRole:
        return entry.headerText();
    case DateRole:
        return entry.date;
    case ItemsRole:
        return entry.items;
    case LatestRole:
        return index.row() == 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChangelogModel::roleNames() const
{
    return {{VersionRole, "version"}, {BuildRole, "build"}, {HeaderRole, "header"},
            {DateRole, "date"},       {ItemsRole, "items"}, {LatestRole, "latest"}};
}
