#pragma once

#include <QQuickItem>

// The item of that name in the visual tree below `root` (delegates of repeaters included,
// which are not QObject children of anything in the tree), nearest levels first.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            return child;
    }
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Like findItem, but only items that are visible count.
inline QQuickItem *findShownItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name && child->isVisible())
            return child;
    }
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findShownItem(child, name))
            return found;
    }
    return nullptr;
}
