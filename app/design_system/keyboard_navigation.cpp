#include "design_system/keyboard_navigation.h"

#include "design_system/window_layers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

const QUrl kFocusRingFile(QStringLiteral("qrc:/qt/qml/Ledra/design_system/FocusRing.qml"));

KeyboardNavigation *g_keyboardNavigation = nullptr;

bool isFlickableItem(const QQuickItem *item)
{
    return item && item->inherits("QQuickFlickable");
}

bool isEditableTextItem(const QQuickItem *item)
{
    if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit"))
        return false;
    return !item->property("readOnly").toBool();
}

bool asksForTabStop(const QQuickItem *item)
{
    return item->activeFocusOnTab() || isEditableTextItem(item);
}

bool focusWithin(const QQuickItem *item, const QQuickItem *scope)
{
    return item && scope && (item == scope || scope->isAncestorOf(item));
}

// A stop laid outside the window counts only where a flickable can scroll it into view.
bool tabStopInReach(const QQuickItem *item, const QQuickItem *scope)
{
    for (const QQuickItem *at = item->parentItem(); at && at != scope; at = at->parentItem()) {
        if (isFlickableItem(at))
            return true;
    }
    const QQuickWindow *window = item->window();
    if (!window)
        return false;
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return shown.intersects(QRectF(QPointF(0, 0), window->size()));
}

// The items of the scope in their order (stops and others), leaving out what is hidden,
// disabled or faded out with everything inside it. The rows of a flickable go by their place
// from top to bottom (a list reuses its rows out of order).
void walkTabOrder(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
        return;
    out << item;
    QList<QQuickItem *> children = item->childItems();
    if (isFlickableItem(item->parentItem())) {
        std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
    }
    for (QQuickItem *child : std::as_const(children))
        walkTabOrder(child, out);
}

bool isTabStop(QQuickItem *item, QQuickItem *scope)
{
    return asksForTabStop(item) && item->width() > 0 && item->height() > 0 && tabStopInReach(item, scope);
}

// Scrolls every flickable that holds the item so far that the item shows, with a small margin.
void scrollTabStopIntoView(QQuickItem *item)
{
    constexpr qreal kMargin = 8;
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (!isFlickableItem(at))
            continue;
        const QRectF shown = item->mapRectToItem(at, QRectF(0, 0, item->width(), item->height()));
        const auto fit = [at](const char *position, const char *origin, const char *extent, qreal viewport, qreal start,
                              qreal end) {
            const qreal now = at->property(position).toReal();
            qreal wanted = now;
            if (end - start > viewport || start < 0)
                wanted = now + start - kMargin;
            else if (end > viewport)
                wanted = now + end - viewport + kMargin;
            const qreal lowest = at->property(origin).toReal();
            const qreal highest = std::max(lowest, lowest + at->property(extent).toReal() - viewport);
            wanted = std::clamp(wanted, lowest, highest);
            if (wanted != now)
                at->setProperty(position, wanted);
        };
        fit("contentY", "originY", "contentHeight", at->height(), shown.top(), shown.bottom());
        fit("contentX", "originX", "contentWidth", at->width(), shown.left(), shown.right());
    }
}

struct FocusRingSlot
{
    QPointer<QQuickWindow> window;
    QPointer<QQuickItem> item;
};

QList<FocusRingSlot> &focusRings()
{
    static QList<FocusRingSlot> list;
    return list;
}

// The corner radius of the control: the one it names (TapArea.focusRadius), else that of the
// rectangle it covers whole (a button's area fills its rounded box); below 0 for none.
qreal focusCornerRadius(const QQuickItem *control)
{
    const QMetaObject *meta = control->metaObject();
    if (const int named = meta->indexOfProperty("focusRadius"); named >= 0) {
        const qreal radius = meta->property(named).read(control).toReal();
        if (radius >= 0)
            return radius;
    }
    const QQuickItem *box = control->parentItem();
    if (box && box->inherits("QQuickRectangle") && control->position().isNull() && control->size() == box->size())
        return box->property("radius").toReal();
    return control->inherits("QQuickRectangle") ? control->property("radius").toReal() : -1;
}

// Where the ring goes, in the control's coordinates: 3 px outside the control where nothing
// cuts that off; else just inside the part of the control that shows, where the control
// itself clips or an item that holds it and clips (a card with its rows, a sheet's scrolling
// fields with the ✕ at their corner) cuts off what lies outside, or part of the control.
struct RingPlace
{
    bool inside = false;
    QRectF box;
};

RingPlace ringPlaceOf(const QQuickItem *control)
{
    constexpr qreal kSpread = 3;
    const QRectF own(0, 0, control->width(), control->height());
    const QRectF outside = own.adjusted(-kSpread, -kSpread, kSpread, kSpread);
    bool cut = control->clip();
    QRectF shown = own;
    for (const QQuickItem *holder = control->parentItem(); holder; holder = holder->parentItem()) {
        if (!holder->clip())
            continue;
        const QRectF holderBox = holder->mapRectToItem(control, QRectF(0, 0, holder->width(), holder->height()));
        cut = cut || !holderBox.contains(outside);
        shown &= holderBox;
    }
    if (!cut)
        return {false, outside};
    return {true, shown.isEmpty() ? own : shown};
}

// The ring of the window, made on the control's engine the first time it is needed; it lies
// inside the control, so that it moves, clips and goes with it.
void showFocusRing(QQuickWindow *window, QQuickItem *control)
{
    auto it = std::find_if(focusRings().begin(), focusRings().end(),
                           [window](const FocusRingSlot &ring) { return ring.window == window; });
    if (it == focusRings().end()) {
        focusRings().append(FocusRingSlot{window, nullptr});
        it = focusRings().end() - 1;
    }
    if (!it->item) {
        QQmlEngine *engine = qmlEngine(control);
        if (!engine)
            return;
        QQmlComponent component(engine, kFocusRingFile);
        auto *ring = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(control)}}));
        if (!ring) {
            qWarning("%s", qPrintable(component.errorString()));
            return;
        }
        it->item = ring;
    }
    QQuickItem *ring = it->item;
    ring->setParentItem(control);
    ring->setParent(control);
    ring->setProperty("controlRadius", focusCornerRadius(control));
    const RingPlace place = ringPlaceOf(control);
    ring->setProperty("inside", place.inside);
    ring->setProperty("shownPart", place.box);
    ring->setVisible(true);
}

void hideFocusRing(QQuickWindow *window)
{
    for (const FocusRingSlot &ring : std::as_const(focusRings())) {
        if (ring.window == window && ring.item)
            ring.item->setVisible(false);
    }
}

void updateFocusRing(QQuickWindow *window)
{
    QQuickItem *focused = window->activeFocusItem();
    if (focused && focused->activeFocusOnTab() && !isEditableTextItem(focused) && focused->isVisible())
        showFocusRing(window, focused);
    else
        hideFocusRing(window);
}

}  // namespace

void KeyboardNavigation::install()
{
    if (g_keyboardNavigation || !QCoreApplication::instance())
        return;
    g_keyboardNavigation = new KeyboardNavigation(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_keyboardNavigation);
}

namespace {

void installKeyboardNavigation()
{
    KeyboardNavigation::install();
}

}  // namespace

// Every program and test that loads the application's screens has the keyboard of a desktop
// program from its start.
Q_COREAPP_STARTUP_FUNCTION(installKeyboardNavigation)

QList<QQuickItem *> KeyboardNavigation::stops(QQuickItem *scope)
{
    QList<QQuickItem *> all;
    if (scope)
        walkTabOrder(scope, all);
    QList<QQuickItem *> found;
    for (QQuickItem *item : std::as_const(all)) {
        if (isTabStop(item, scope))
            found << item;
    }
    return found;
}

QQuickItem *KeyboardNavigation::nextStop(QQuickItem *scope, QQuickItem *from, bool forward)
{
    if (!scope)
        return nullptr;
    QList<QQuickItem *> all;
    walkTabOrder(scope, all);
    if (!forward)
        std::reverse(all.begin(), all.end());
    // From the item that holds the focus, or from the item of the order it lies in (an
    // input inside a field's frame).
    qsizetype start = -1;
    for (QQuickItem *at = from; at && start < 0; at = at == scope ? nullptr : at->parentItem())
        start = all.indexOf(at);
    const qsizetype count = all.size();
    for (qsizetype step = 1; step <= count; ++step) {
        QQuickItem *candidate = all.at((start + step + count) % count);
        if (candidate != from && isTabStop(candidate, scope))
            return candidate;
    }
    return from && focusWithin(from, scope) && isTabStop(from, scope) ? from : nullptr;
}

QQuickItem *KeyboardNavigation::scopeOf(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    QQuickItem *layer = WindowLayers::topmostOn(window);
    return layer ? layer : window->contentItem();
}

bool KeyboardNavigation::moveFocus(QQuickWindow *window, bool forward)
{
    QQuickItem *target = nextStop(scopeOf(window), window ? window->activeFocusItem() : nullptr, forward);
    if (!target)
        return false;
    if (g_keyboardNavigation)
        g_keyboardNavigation->follow(window);
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    scrollTabStopIntoView(target);
    updateFocusRing(window);
    return true;
}

void KeyboardNavigation::follow(QQuickWindow *window)
{
    m_followed.removeAll(nullptr);
    if (m_followed.contains(window))
        return;
    m_followed << window;
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [window] { updateFocusRing(window); });
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    Qt::KeyboardModifiers modifiers = key->modifiers();
    modifiers.setFlag(Qt::KeypadModifier, false);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        moveFocus(window, forward);
        // Taken even without a stop: a text field never takes Tab as a character.
        key->accept();
        return true;
    }
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) {
        QQuickItem *top = WindowLayers::topmostOn(window);
        if (!top || focusWithin(window->activeFocusItem(), top))
            return false;
        if (!WindowLayers::requestClose(top))
            return false;
        key->accept();
        return true;
    }
    return false;
}
