#pragma once

// Checks of the whole-picture viewers (FittedPicture) for the screen tests: that a picture is
// shown, and read no larger than it is shown.

#include "core/attachments/picture_decode.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QWheelEvent>

// A layer of a FittedPicture: "fitted-picture" (read within the box) or "sharper-picture"
// (read again while zoomed); null when there is none.
inline QQuickItem *fittedPictureLayer(QQuickItem *picture, const char *layer)
{
    for (QQuickItem *child : picture->childItems()) {
        if (child->objectName() == QLatin1String(layer))
            return child;
    }
    return nullptr;
}

// What is wrong with how a layer shows its picture once read, or nothing: it is painted at a
// size above nothing, fitted in the viewer's box, and read within the bound of the viewer's
// box at `zoom` (a pixel's leeway for rounding) and within kMaxShownPictureSide, never at the
// picture's own size.
inline QString fittedPictureLayerProblem(QQuickItem *picture, const char *layer, qreal zoom)
{
    QQuickItem *shown = fittedPictureLayer(picture, layer);
    if (!shown)
        return QStringLiteral("no layer %1").arg(QLatin1String(layer));
    const QSizeF read(shown->implicitWidth(), shown->implicitHeight());
    const QSizeF painted(shown->width(), shown->height());
    if (painted.isEmpty() || !shown->isVisible())
        return QStringLiteral("%1 painted %2 x %3")
            .arg(QLatin1String(layer))
            .arg(painted.width())
            .arg(painted.height());
    if (painted.width() > picture->width() + 0.5 || painted.height() > picture->height() + 0.5)
        return QStringLiteral("%1 painted past its box").arg(QLatin1String(layer));
    const qreal ratio = picture->window() ? picture->window()->effectiveDevicePixelRatio() : 1;
    const QSize bound = shownPictureBound(picture->size(), zoom, ratio);
    if (read.width() > bound.width() + 1 || read.height() > bound.height() + 1
        || std::max(read.width(), read.height()) * ratio > kMaxShownPictureSide + 1)
        return QStringLiteral("%1 read at %2 x %3, past %4 x %5")
            .arg(QLatin1String(layer))
            .arg(read.width())
            .arg(read.height())
            .arg(bound.width())
            .arg(bound.height());
    return {};
}

// Turns the mouse wheel over the middle of the item by `notches` notches (up zooms in).
inline void wheelOver(QQuickWindow &window, QQuickItem *item, int notches)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&window, &event);
    }
}
