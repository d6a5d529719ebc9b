#pragma once

#include "app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// The sheets and dialogs that lie over a window's pages ("layers"), newest last. While a
// layer is open:
// - it holds the keyboard focus (taken when it opens, given back when it closes);
// - Escape (and the system back key) closes it the way its own close control does: the
//   first of requestClose(), closeRequested(), close() or the closed() signal that it has, so
//   a form with unsaved changes asks first;
// - a page pushed over the window hides it until that page is popped again;
// - when the item that opened it goes (its page popped, its tab or shell unloaded), it is
//   asked to close the same way;
// - laid directly on the window's content item, it follows the window's size.
// A layer stops being one when it is hidden or destroyed. Everything runs on the UI thread.
class LEDRA_APP_EXPORT WindowLayers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Makes a shown layer open; a layer without a window yet opens once it has one. A layer
    // that holds open layers made with it (a frame inside a sheet) takes their place.
    Q_INVOKABLE static void open(QQuickItem *layer, QQuickItem *opener = nullptr);
    // Whether a layer is open (and not hidden under a page) over the window of `item`, or over
    // any window for none.
    Q_INVOKABLE static bool anyOpen(QQuickItem *item = nullptr);
    static bool anyOpenOn(const QQuickWindow *window);
    // Whether the keyboard focus of `item`'s window is free for `item` to take: `item` is shown,
    // no layer is open, and the focus rests on the window itself or on an item that holds
    // `item` (the page stack gives it to the first page when a pushed page goes), not on a
    // field, a pushed page or anything else.
    Q_INVOKABLE static bool focusIsFreeFor(QQuickItem *item);
    // Makes an open layer stop being one while it stays on screen (a menu that fades out once
    // it has closed): the focus goes back at once, as if it had gone.
    Q_INVOKABLE static void release(QQuickItem *layer);
    // Asks the layer to close as Escape does; false when it has no way of closing.
    Q_INVOKABLE static bool requestClose(QQuickItem *layer);

    // The page stack's moves: a pushed page hides the open layers until it is popped; a
    // replaced stack shows them again (those whose opener went close by themselves).
    static void pagePushed();
    static void pagePopped();
    static void pagesReplaced();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
