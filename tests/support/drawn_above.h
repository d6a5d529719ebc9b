#pragma once

#include <QList>
#include <QQuickItem>

// Whether `upper` is drawn above `lower`: by the z and the order of the two branches under
// their nearest common ancestor, as Qt Quick paints them. An item is drawn above its ancestors.
inline bool drawnAbove(QQuickItem *upper, QQuickItem *lower)
{
    QList<QQuickItem *> up;
    QList<QQuickItem *> low;
    for (QQuickItem *at = upper; at; at = at->parentItem())
        up.prepend(at);
    for (QQuickItem *at = lower; at; at = at->parentItem())
        low.prepend(at);
    qsizetype common = 0;
    while (common < up.size() && common < low.size() && up[common] == low[common])
        ++common;
    if (common == 0 || common == up.size())
        return false;
    if (common == low.size())
        return true;
    if (up[common]->z() != low[common]->z())
        return up[common]->z() > low[common]->z();
    const QList<QQuickItem *> siblings = up[common - 1]->childItems();
    return siblings.indexOf(up[common]) > siblings.indexOf(low[common]);
}
