#pragma once

#include <QQuickItem>
#include <QStringList>

// The texts under root that contain the user's typed text but would read it as markup: every
// Text item showing it must use the plain format, or a styled text would turn "<b>" into bold
// and "&amp;" into "&". Lists the offending items' texts (empty when all show it as typed).
inline QStringList textsReadingAsMarkup(QQuickItem *root, const QString &typed)
{
    QStringList offending;
    if (!root)
        return offending;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickText")) {
            const QString shown = child->property("text").toString();
            // Text.PlainText is 0.
            if (shown.contains(typed) && child->property("textFormat").toInt() != 0)
                offending << shown;
        }
        offending << textsReadingAsMarkup(child, typed);
    }
    return offending;
}

// Whether some Text item under root shows exactly `shown` as plain text.
inline bool showsPlainText(QQuickItem *root, const QString &shown)
{
    if (!root)
        return false;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickText") && child->isVisible() && child->property("textFormat").toInt() == 0
            && child->property("text").toString() == shown)
            return true;
        if (showsPlainText(child, shown))
            return true;
    }
    return false;
}
