#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Where a context menu of the file manager opens: its distances from the window's left, top,
// right and bottom edges.
struct FmMenuRect
{
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    bool operator==(const FmMenuRect &) const = default;
};

// The menu (menuW wide, 48 per entry plus 16 high) opens right of and below the pointer, flips
// to the left or above where it would cross the window's edge, and never starts outside it.
LEDRA_APP_EXPORT FmMenuRect fmContextMenuRect(QPointF pointer, QSizeF window, int entries, qreal menuW = 200);

// fmContextMenuRect for QML: FmMenus.place(x, y, width, height, entries, menuW) gives
// {left, top, right, bottom}.
class LEDRA_APP_EXPORT FmMenus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap place(qreal x, qreal y, qreal width, qreal height, int entries, qreal menuW) const;
};
