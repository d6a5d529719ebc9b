#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// The item of that name below `item` (itself included) that shows: it and every item above it
// up to `item` are visible.
inline QQuickItem *shownItem(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shownItem(child, name))
            return found;
    }
    return nullptr;
}
