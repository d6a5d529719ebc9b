#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Marks a subtree whose pages must not paint their own page background because an enclosing
// shell already paints one. It draws nothing and carries no data.
class AppPageBackgroundScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppPageBackgroundScope(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
};

// The painted layer of a page background (gradient and halos). Glass surfaces above the page
// find it with Theme.backdropBehind() and blur what it shows.
class PageBackdrop : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PageBackdrop(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
};
