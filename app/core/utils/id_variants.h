#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// Record ids as the lists QML hands over and back: each id a number in a QVariant.
inline QVariantList idsToVariants(const QList<qint64> &ids)
{
    QVariantList list;
    list.reserve(ids.size());
    for (qint64 id : ids)
        list.append(id);
    return list;
}

inline QList<qint64> idsFromVariants(const QVariantList &values)
{
    QList<qint64> ids;
    ids.reserve(values.size());
    for (const QVariant &value : values)
        ids.append(value.toLongLong());
    return ids;
}
