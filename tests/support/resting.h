#pragma once

#include "support/wait_for.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <functional>

// The place, size, opacity and colour of `root` and of every shown item below it, in tree
// order: what an animation changes from frame to frame.
inline QList<qreal> shownPose(QQuickItem *root)
{
    QList<qreal> values;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
        if (!at->isVisible())
            return;
        const QRectF rect = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        values << rect.x() << rect.y() << rect.width() << rect.height() << at->opacity();
        const QVariant colour = at->property("color");
        if (colour.isValid())
            values << qreal(colour.value<QColor>().rgba());
        for (QQuickItem *child : at->childItems())
            visit(child);
    };
    visit(root);
    return values;
}

// Runs the event loop until `root` (the window's content by default) has come to rest: laid
// out, and its pose (shownPose) the same for three frames' time in a row. An entrance, a
// slide, a fade or a change of colour has then ended. False when it still moves after
// `allowedMs` (a window with an endless animation never rests).
inline bool restingOn(QQuickWindow &window, QQuickItem *root = nullptr, int allowedMs = 10'000)
{
    // Three frames: an animation moves what it drives at every frame.
    constexpr int kStillMs = 50;
    const QPointer<QQuickItem> from = root ? root : window.contentItem();
    QList<qreal> last = shownPose(from);
    QElapsedTimer unchanged;
    unchanged.start();
    return spinUntil(
        [&] {
            if (!from)
                return true;  // what was watched has gone: nothing of it moves any more
            const QList<qreal> now = shownPose(from);
            if (now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= kStillMs && !QQuickTest::qIsPolishScheduled(&window);
        },
        allowedMs);
}
