#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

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

// How many pixels of a window's picture inside the item's box are at least half way to white
// in every channel: the strokes of a white glyph drawn over a coloured box.
inline int lightPixelsOver(const QImage &shot, const QQuickItem *item)
{
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    const qreal ratio = shot.devicePixelRatio();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(int(x * ratio), int(y * ratio));
            count += pixel.red() > 128 && pixel.green() > 128 && pixel.blue() > 128;
        }
    }
    return count;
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

// Whether a tooltip with that text is shown below `root` (a window's content item): the
// controls' tooltips are drawn on the window's overlay.
inline bool tooltipShown(QQuickItem *root, const QString &text, bool inOverlay = false)
{
    if (!root)
        return false;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        const bool overlay = inOverlay || child->inherits("QQuickOverlay");
        if (overlay && child->property("text").toString() == text)
            return true;
        if (tooltipShown(child, text, overlay))
            return true;
    }
    return false;
}

// Deletes the items on a window's content item before the engine that made them goes. An
// item can be shown there while another item owns it (the root's toasts), so each goes only
// if its owner has not already taken it.
inline void deleteWindowItems(QQuickItem *contentItem)
{
    QList<QPointer<QQuickItem>> items;
    for (QQuickItem *child : contentItem->childItems())
        items << child;
    for (const QPointer<QQuickItem> &item : items)
        delete item.data();
}

// Types into the shown field of that name below `root` (a FormTextField, through its editor,
// or a text input) as an input method commits text; false when there is no such field.
inline bool commitTextInto(QQuickItem *root, const QString &field, const QString &value)
{
    QQuickItem *target = findShownItem(root, field);
    if (!target)
        return false;
    QQuickItem *editor = findShownItem(target, QStringLiteral("formTextEditor"));
    if (!editor)
        editor = target;
    editor->forceActiveFocus();
    QInputMethodEvent event;
    event.setCommitString(value);
    QCoreApplication::sendEvent(editor, &event);
    return true;
}

// Whether the whole of the item is drawn: it is shown, inside the window and inside every
// ancestor that clips what it holds (a scrolled list, a sheet's form).
inline bool shownWhole(QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window())
        return false;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF window(QPointF(0, 0), item->window()->size());
    if (!window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
        return false;
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip()
            && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height()))
                    .adjusted(-0.5, -0.5, 0.5, 0.5)
                    .contains(rect))
            return false;
    }
    return true;
}
