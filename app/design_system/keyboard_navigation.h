#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// The keyboard of a desktop program on every window of the application:
// - Tab and Shift+Tab move the focus through the fields and controls of the topmost open
//   layer (a sheet, a dialog, a menu; window_layers.h), or of the page while none is open, in
//   the order they are declared, wrapping round at either end; the control reached is
//   scrolled into view. Nothing beneath a layer is reached, and no text field ever takes the
//   key as a character.
// - Escape while the focus lies outside the topmost open layer (on the page beneath it, say)
//   closes that layer, never one beneath it.
// - The control that holds the focus and is no text field (a TapArea, which sits in the order
//   by activeFocusOnTab) wears a ring in the accent colour (FocusRing.qml); a text field shows
//   its focus by its own border and caret.
// A control of the order ("stop") is shown, enabled, not faded out, and either asks for it
// (activeFocusOnTab) or is a text field that can be edited. One filter for the whole
// application, installed as the application starts; everything runs on the UI thread.
class LEDRA_APP_EXPORT KeyboardNavigation : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the application once; later calls do nothing.
    static void install();

    // The stops of `scope` (the scope itself included), in their order.
    static QList<QQuickItem *> stops(QQuickItem *scope);
    // The stop after (forward) or before `from` in `scope`, wrapping round; the first (or
    // last) stop when `from` is none of them. Null when the scope has no stop.
    static QQuickItem *nextStop(QQuickItem *scope, QQuickItem *from, bool forward);
    // Where Tab works in the window: its topmost open layer, else its content.
    static QQuickItem *scopeOf(QQuickWindow *window);
    // Moves the focus as Tab (forward) or Shift+Tab does; false when there is no stop.
    static bool moveFocus(QQuickWindow *window, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardNavigation(QObject *parent) : QObject(parent) {}
    void follow(QQuickWindow *window);

    QList<QPointer<QQuickWindow>> m_followed;
};
