#include "pages/calendar/calendar_rows_model.h"

#include <QSet>

namespace {

QString keyOf(const QVariantMap &row)
{
    return row.value(QStringLiteral("key")).toString();
}

}  // namespace

CalendarRowsModel::CalendarRowsModel(const QStringList &roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(roles)
{
    if (!m_roles.contains(QStringLiteral("key")))
        m_roles.prepend(QStringLiteral("key"));
}

void CalendarRowsModel::setRows(const QList<QVariantMap> &rows)
{
    const int before = count();
    QSet<QString> wanted;
    for (const QVariantMap &row : rows)
        wanted.insert(keyOf(row));
    for (int row = count() - 1; row >= 0; --row) {
        if (!wanted.contains(keyOf(m_rows[row]))) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    // Rows 0..row-1 already equal the wanted ones at each step.
    for (int row = 0; row < rows.size(); ++row) {
        const QVariantMap &item = rows[row];
        const QString key = keyOf(item);
        if (row < count() && keyOf(m_rows[row]) == key) {
            if (m_rows[row] != item) {
                m_rows[row] = item;
                emit dataChanged(index(row), index(row));
            }
            continue;
        }
        int from = -1;
        for (int later = row + 1; later < count(); ++later) {
            if (keyOf(m_rows[later]) == key) {
                from = later;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, row);
            m_rows.move(from, row);
            endMoveRows();
            if (m_rows[row] != item) {
                m_rows[row] = item;
                emit dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_rows.insert(row, item);
            endInsertRows();
        }
    }
    if (count() != before)
        emit countChanged();
}

QVariant CalendarRowsModel::valueAt(int row, const QString &role) const
{
    if (row < 0 || row >= count())
        return {};
    return m_rows[row].value(role);
}

int CalendarRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CalendarRowsModel::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[index.row()].value(m_roles[column]);
}

QHash<int, QByteArray> CalendarRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles[i].toUtf8());
    return names;
}
