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
// - when the item that opened it goes (its page popped, its tab or shell unloaded, the dialog
//   it was opened from closed), it is asked to close the same way; without an opener named,
//   the item whose QML file made the layer (the one that declared its Component) is taken as
//   the opener, so that no dialog outlives what made it. A layer whose script can no longer
//   run (what made it has gone) is destroyed instead;
// - opened while another open layer of the window is drawn above it, it is raised above that
//   one: the newest layer lies on top, and Escape goes to the topmost (keyboard_navigation.h);
// - laid directly on the window's content item, it follows the window's size;
// - it takes the hover wherever it lies: nothing beneath shows a tooltip or a highlight
//   through it. Once it has gone, the window takes no hover until the pointer moves from
//   where it rested.
// A viewer (a picture shown over the whole window) is a layer that gives way: it closes when
// news for the page beneath arrives (files shared into the program), so that it is seen.
// A layer stops being one when it is hidden or destroyed. Everything runs on the UI thread.

// Where the toasts lie on the window's layer: above every sheet, dialog, menu, viewer and
// alert, so that a result is read whatever is open. The cross-fade of a theme change lies
// above them.
inline constexpr qreal kWindowToastZ = 9000;
inline constexpr qreal kWindowThemeFadeZ = 9500;

// The registry of the layers (see above).
class LEDRA_APP_EXPORT WindowLayers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal toastZ READ toastZ CONSTANT)
    Q_PROPERTY(qreal themeFadeZ READ themeFadeZ CONSTANT)

public:
    using QObject::QObject;

    static qreal toastZ() { return kWindowToastZ; }
    static qreal themeFadeZ() { return kWindowThemeFadeZ; }

    // Makes a shown layer open; a layer without a window yet opens once it has one. A layer
    // that holds open layers made with it (a frame inside a sheet) takes their place.
    Q_INVOKABLE static void open(QQuickItem *layer, QQuickItem *opener = nullptr);
    // Opens a viewer: a layer that closes when news arrives for its window.
    Q_INVOKABLE static void openViewer(QQuickItem *layer, QQuickItem *opener = nullptr);
    // News for the page arrives on the window of `item`: the viewers open over it close.
    Q_INVOKABLE static void closeViewersOver(QQuickItem *item);
    // The open layer (not hidden under a page) drawn above every other on the window; null
    // when none is open.
    static QQuickItem *topmostOn(const QQuickWindow *window);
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
    // Asks the layer to close as Escape does; false when it has no way of closing. A layer
    // whose script can no longer run is destroyed.
    Q_INVOKABLE static bool requestClose(QQuickItem *layer);

    // The page stack's moves: a pushed page hides the open layers until it is popped; a
    // replaced stack shows them again (those whose opener went close by themselves).
    static void pagePushed();
    static void pagePopped();
    static void pagesReplaced();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
