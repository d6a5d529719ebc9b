#pragma once

// What the screen benchmarks share: the peak memory so far, a search for a shown row, and the
// tests' home with its container (support/container_home.h), which talks to no service and
// no download site.

#include "providers/provider_container.h"
#include "support/container_home.h"

#include <QByteArray>
#include <QFile>
#include <QLatin1String>
#include <QList>
#include <QQuickItem>
#include <QString>

// A memory figure of /proc/self/status ("VmHWM:", "VmRSS:"), in MB (Linux).
inline double statusMemoryMb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// The peak resident memory of the process so far, in MB.
inline double peakRssMb()
{
    return statusMemoryMb("VmHWM:");
}

// The resident memory of the process now, in MB.
inline double rssMb()
{
    return statusMemoryMb("VmRSS:");
}

// Whether a shown item below `item` has a name that starts with `prefix` (a list's row). A
// hidden item's subtree is not searched: nothing in it shows. (Searching it cost the measured
// actions time that grew with the rows of hidden columns, such as the task column's while
// another section shows.)
inline bool hasShownItem(QQuickItem *item, QLatin1String prefix)
{
    if (!item->isVisible())
        return false;
    if (item->objectName().startsWith(prefix))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (hasShownItem(child, prefix))
            return true;
    }
    return false;
}
