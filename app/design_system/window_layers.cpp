#include "design_system/window_layers.h"

#include <QCoreApplication>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct OpenLayer
{
    // The item's address, also once it is being destroyed.
    const QObject *key = nullptr;
    QPointer<QQuickItem> item;
    QPointer<QQuickItem> previousFocus;
    QPointer<QQuickItem> opener;
    // Its opener has gone and it was asked to close.
    bool orphaned = false;
    // Pages pushed over it since it opened; hidden while above 0.
    int covered = 0;
    // It closes when news arrives for its window.
    bool viewer = false;
    // The window it opened on, for the hover hold once it has gone.
    QPointer<QQuickWindow> window;
    // It was made to take the hover while open (see WindowLayers::open).
    bool takesHover = false;
    QList<QMetaObject::Connection> links;
};

std::vector<OpenLayer> &openLayers()
{
    static std::vector<OpenLayer> layers;
    return layers;
}

// Layers hidden by a pushed page: their visibility change is not a closing.
bool g_covering = false;

WindowLayers *escapeFilter()
{
    static QPointer<WindowLayers> filter;
    if (!filter)
        filter = new WindowLayers(QCoreApplication::instance());
    return filter;
}

auto findLayer(const QObject *key)
{
    return std::find_if(openLayers().begin(), openLayers().end(),
                        [key](const OpenLayer &layer) { return layer.key == key; });
}

bool within(const QQuickItem *item, const QQuickItem *layer)
{
    return item && layer && (item == layer || layer->isAncestorOf(item));
}

// The items from the window's content down to the item.
QList<QQuickItem *> layerPathTo(QQuickItem *item)
{
    QList<QQuickItem *> path;
    for (QQuickItem *at = item; at; at = at->parentItem())
        path.prepend(at);
    return path;
}

// Whether `a` is drawn above `b`: below their nearest common ancestor, by the z of the two
// branches, then by their order among that ancestor's children; an item above its ancestors.
bool layerDrawnAbove(QQuickItem *a, QQuickItem *b)
{
    const QList<QQuickItem *> pathA = layerPathTo(a);
    const QList<QQuickItem *> pathB = layerPathTo(b);
    qsizetype common = 0;
    while (common < pathA.size() && common < pathB.size() && pathA[common] == pathB[common])
        ++common;
    if (common == 0)
        return false;
    if (common == pathB.size())
        return common < pathA.size();
    if (common == pathA.size())
        return false;
    QQuickItem *branchA = pathA[common];
    QQuickItem *branchB = pathB[common];
    if (branchA->z() != branchB->z())
        return branchA->z() > branchB->z();
    const QList<QQuickItem *> siblings = pathA[common - 1]->childItems();
    return siblings.indexOf(branchA) > siblings.indexOf(branchB);
}

bool layerShownOn(const OpenLayer &layer, const QQuickWindow *window)
{
    return layer.item && layer.covered == 0 && layer.item->isVisible() && layer.item->window()
           && (!window || layer.item->window() == window);
}

// The object whose QML file made the layer: the owner of the nearest context above the
// layer's own that belongs to another object (the file that declared the layer's Component).
// Null for a layer made from C++ on the engine's root context.
QObject *layerMakerOf(QQuickItem *layer)
{
    for (QQmlContext *context = qmlContext(layer); context; context = context->parentContext()) {
        QObject *owner = context->contextObject();
        if (owner && owner != layer)
            return owner;
    }
    return nullptr;
}

// Whether the layer's script can still run: what made it has not gone.
bool layerScriptAlive(const QQuickItem *layer)
{
    const QQmlContext *context = qmlContext(layer);
    return !context || context->isValid();
}

// Raises a layer that opens under an open layer of the window (a launcher's sheet under a
// picture's viewer) above it, among the children of its parent.
void raiseAboveOpenLayers(QQuickItem *layer)
{
    QQuickItem *parent = layer->parentItem();
    if (!parent)
        return;
    std::optional<qreal> highest;
    for (const OpenLayer &other : openLayers()) {
        if (!layerShownOn(other, layer->window()) || other.item == layer || layer->isAncestorOf(other.item))
            continue;
        QQuickItem *branch = other.item;
        while (branch && branch->parentItem() != parent)
            branch = branch->parentItem();
        if (branch && branch != layer && !branch->isAncestorOf(layer) && layerDrawnAbove(branch, layer))
            highest = std::max(highest.value_or(branch->z()), branch->z());
    }
    if (highest)
        layer->setZ(*highest + 1);
}

// Whether the focus may go back to the item: still on the window, shown and not under a page.
bool canTakeFocusBack(const QQuickItem *item, const QQuickWindow *window)
{
    if (!item || item->window() != window || !item->isVisible())
        return false;
    return std::none_of(openLayers().begin(), openLayers().end(),
                        [item](const OpenLayer &l) { return l.item && l.covered > 0 && within(item, l.item); });
}

// The item the focus goes back to: the one that had it before the layer opened, else the
// layer's opener, else the newest open layer of the window.
// Nothing beneath the topmost open layer of the window gets it: the layer itself does instead.
QQuickItem *focusTarget(QQuickWindow *window, QQuickItem *previous, QQuickItem *opener)
{
    QQuickItem *top = WindowLayers::topmostOn(window);
    const auto reachable = [window, top](QQuickItem *item) {
        return canTakeFocusBack(item, window) && (!top || within(item, top));
    };
    if (reachable(previous))
        return previous;
    if (reachable(opener))
        return opener;
    return top;
}

// Gives the focus back where it was before the layer opened, if it is lost (on the window,
// on nothing shown, inside the closing layer, or beneath a layer still open).
void giveFocusBack(QQuickWindow *window, QQuickItem *previous, QQuickItem *opener, QQuickItem *closing)
{
    QQuickWindow *on = window ? window : previous ? previous->window() : opener ? opener->window() : nullptr;
    if (!on)
        return;
    QQuickItem *focused = on->activeFocusItem();
    const QQuickItem *top = WindowLayers::topmostOn(on);
    const bool lost = !focused || focused == on->contentItem() || (closing && within(focused, closing))
                      || !focused->isVisible() || (top && !within(focused, top));
    if (!lost)
        return;
    if (QQuickItem *target = focusTarget(on, previous, opener))
        target->forceActiveFocus(Qt::OtherFocusReason);
}

void restoreFocus(QPointer<QQuickWindow> window, QPointer<QQuickItem> previous, QPointer<QQuickItem> opener,
                  QPointer<QQuickItem> closing)
{
    // After the closing item has finished hiding or going (and whatever went with it).
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window, previous, opener, closing] { giveFocusBack(window, previous, opener, closing); },
        Qt::QueuedConnection);
}

// Over a window whose layer has just gone, the pointer still rests where the clerk pointed at
// what went. What lay beneath would take the hover there at the next frame and show its
// tooltip or highlight though the pointer never went to it. The hold takes the window's hover
// until the pointer moves from where it rested, or leaves the window; it takes no press, click
// or wheel. (A window that a modal window, a file chooser, blocked needs none: Qt drops its
// hover while it is blocked and hovers again only when the pointer moves.)
class HoverHold : public QQuickItem
{
public:
    explicit HoverHold(QQuickWindow *window) : QQuickItem(window->contentItem())
    {
        QQuickItem *content = window->contentItem();
        setParentItem(content);
        setObjectName(QStringLiteral("hoverHold"));
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::NoButton);
        setZ(kHoldZ);
        setSize(content->size());
        connect(content, &QQuickItem::widthChanged, this, [this, content] { setWidth(content->width()); });
        connect(content, &QQuickItem::heightChanged, this, [this, content] { setHeight(content->height()); });
        window->installEventFilter(this);
    }

protected:
    // The place where the pointer rests is known from the first hover the hold takes (the
    // window hovers the last place it knew once the hold is laid); a move before that is
    // taken as the resting place.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Leave) {
            lift();
        } else if (event->type() == QEvent::MouseMove) {
            const QPointF at = static_cast<QMouseEvent *>(event)->scenePosition();
            if (!m_restingAt)
                m_restingAt = at;
            else if (*m_restingAt != at)
                lift();
        }
        return false;
    }
    void hoverEnterEvent(QHoverEvent *event) override { rest(event); }
    void hoverMoveEvent(QHoverEvent *event) override { rest(event); }

private:
    // Above every layer, the toasts and the theme's cross-fade.
    static constexpr qreal kHoldZ = 100000;

    void rest(QHoverEvent *event)
    {
        if (!m_restingAt)
            m_restingAt = mapToScene(event->position());
        event->accept();
    }
    // Gone before the move is delivered, so that the move hovers what lies under the pointer.
    void lift()
    {
        if (QQuickWindow *on = window())
            on->removeEventFilter(this);
        setVisible(false);
        deleteLater();
    }

    std::optional<QPointF> m_restingAt;
};

void holdHover(QQuickWindow *window)
{
    if (!window || !window->contentItem())
        return;
    const QList<QQuickItem *> onWindow = window->contentItem()->childItems();
    const bool held = std::any_of(onWindow.begin(), onWindow.end(), [](const QQuickItem *item) {
        return item->isVisible() && item->objectName() == QLatin1String("hoverHold");
    });
    if (!held)
        new HoverHold(window);
}

void forget(const QObject *key, bool alive, bool now = false)
{
    const auto it = findLayer(key);
    if (it == openLayers().end())
        return;
    OpenLayer layer = std::move(*it);
    openLayers().erase(it);
    for (const QMetaObject::Connection &link : std::as_const(layer.links))
        QObject::disconnect(link);
    // A layer being destroyed may take the items around it along: nothing is read from them
    // before the destruction is over.
    QQuickItem *item = alive ? layer.item.data() : nullptr;
    QPointer<QQuickWindow> window = item ? item->window() : nullptr;
    if (item) {
        item->removeEventFilter(escapeFilter());
        if (layer.takesHover)
            item->setAcceptHoverEvents(false);
    }
    // What lay beneath does not take the hover under a pointer that has not moved.
    holdHover(window ? window.data() : layer.window.data());
    if (now)
        giveFocusBack(window, layer.previousFocus, layer.opener, item);
    else
        restoreFocus(window, layer.previousFocus, layer.opener, item);
}

void openerGone(QPointer<QQuickItem> layer)
{
    // Asked once the current event is over: the opener may be going in the middle of a
    // page transition.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [layer] {
            if (!layer)
                return;
            const auto it = findLayer(layer.data());
            // Asked once: an opener leaves its window and is destroyed later.
            if (it == openLayers().end() || it->orphaned)
                return;
            it->orphaned = true;
            if (it->covered > 0) {
                // Shown again so that a question about unsaved changes can be seen.
                it->covered = 0;
                g_covering = true;
                layer->setVisible(true);
                g_covering = false;
            }
            WindowLayers::requestClose(layer);
        },
        Qt::QueuedConnection);
}

void followSize(QQuickItem *layer, QList<QMetaObject::Connection> &links)
{
    // A layer laid over the whole window (its content item, or an item as large) stays so.
    QQuickItem *host = layer->parentItem();
    if (!host || !layer->window())
        return;
    if (host != layer->window()->contentItem() && layer->size() != host->size())
        return;
    layer->setSize(host->size());
    links << QObject::connect(host, &QQuickItem::widthChanged, layer,
                              [layer, host] { layer->setWidth(host->width()); });
    links << QObject::connect(host, &QQuickItem::heightChanged, layer,
                              [layer, host] { layer->setHeight(host->height()); });
}

}  // namespace

void WindowLayers::open(QQuickItem *layer, QQuickItem *opener)
{
    if (!layer || !layer->isVisible() || findLayer(layer) != openLayers().end())
        return;
    QQuickWindow *window = layer->window();
    if (!window) {
        // Made before it was placed: opens when it lands on a window.
        auto link = std::make_shared<QMetaObject::Connection>();
        QPointer<QQuickItem> later(opener);
        *link = connect(layer, &QQuickItem::windowChanged, layer, [layer, later, link](QQuickWindow *placed) {
            if (!placed)
                return;
            disconnect(*link);
            open(layer, later);
        });
        return;
    }

    OpenLayer entry;
    entry.key = layer;
    entry.item = layer;
    entry.opener = opener;
    entry.window = window;
    // The layer takes the hover wherever it lies, so that nothing beneath it shows a hover (a
    // tooltip, a highlight) through it; a mouse area as the layer handles the hover itself.
    if (!layer->acceptHoverEvents() && !layer->inherits("QQuickMouseArea")) {
        layer->setAcceptHoverEvents(true);
        entry.takesHover = true;
    }
    QQuickItem *focused = window->activeFocusItem();
    entry.previousFocus = within(focused, layer) ? nullptr : focused;
    // Frames made with this layer (inside it) are part of it now.
    for (auto it = openLayers().begin(); it != openLayers().end();) {
        if (it->item && layer->isAncestorOf(it->item)) {
            if (!entry.previousFocus || within(entry.previousFocus, it->item))
                entry.previousFocus = it->previousFocus;
            for (const QMetaObject::Connection &link : std::as_const(it->links))
                disconnect(link);
            it->item->removeEventFilter(escapeFilter());
            if (it->takesHover)
                it->item->setAcceptHoverEvents(false);
            it = openLayers().erase(it);
        } else {
            ++it;
        }
    }

    const QObject *key = layer;
    entry.links << connect(layer, &QObject::destroyed, escapeFilter(), [key] { forget(key, false); });
    entry.links << connect(layer, &QQuickItem::visibleChanged, escapeFilter(), [layer] {
        if (!g_covering && !layer->isVisible())
            forget(layer, true);
    });
    // Without an opener named, the layer goes with the item whose file made it.
    QObject *maker = opener ? opener : layerMakerOf(layer);
    if (!entry.opener)
        entry.opener = qobject_cast<QQuickItem *>(maker);
    const auto *makerItem = qobject_cast<QQuickItem *>(maker);
    if (maker && maker != layer && !(makerItem && makerItem->isAncestorOf(layer))) {
        QPointer<QQuickItem> guarded(layer);
        entry.links << connect(maker, &QObject::destroyed, escapeFilter(), [guarded] { openerGone(guarded); });
        if (makerItem) {
            entry.links << connect(makerItem, &QQuickItem::windowChanged, escapeFilter(), [guarded](QQuickWindow *now) {
                if (!now)
                    openerGone(guarded);
            });
        }
    }
    followSize(layer, entry.links);
    layer->installEventFilter(escapeFilter());
    openLayers().push_back(std::move(entry));
    raiseAboveOpenLayers(layer);

    // The layer's own items may take the focus as they start (a field of a form); otherwise
    // the layer takes it, once it has been laid out.
    QPointer<QQuickItem> focusing(layer);
    QMetaObject::invokeMethod(
        layer,
        [focusing] {
            if (focusing && focusing->isVisible() && focusing->window()
                && !within(focusing->window()->activeFocusItem(), focusing))
                focusing->forceActiveFocus(Qt::PopupFocusReason);
        },
        Qt::QueuedConnection);
}

void WindowLayers::openViewer(QQuickItem *layer, QQuickItem *opener)
{
    open(layer, opener);
    if (const auto it = findLayer(layer); it != openLayers().end())
        it->viewer = true;
}

void WindowLayers::closeViewersOver(QQuickItem *item)
{
    const QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return;
    QList<QPointer<QQuickItem>> viewers;
    for (const OpenLayer &layer : openLayers()) {
        if (layer.viewer && layer.item && layer.item->window() == window)
            viewers << layer.item;
    }
    for (const QPointer<QQuickItem> &viewer : std::as_const(viewers)) {
        if (viewer)
            requestClose(viewer);
    }
}

QQuickItem *WindowLayers::topmostOn(const QQuickWindow *window)
{
    QQuickItem *top = nullptr;
    for (const OpenLayer &layer : openLayers()) {
        if (layerShownOn(layer, window) && (!top || layerDrawnAbove(layer.item, top)))
            top = layer.item;
    }
    return top;
}

bool WindowLayers::anyOpenOn(const QQuickWindow *window)
{
    return std::any_of(openLayers().begin(), openLayers().end(),
                       [window](const OpenLayer &layer) { return layerShownOn(layer, window); });
}

bool WindowLayers::anyOpen(QQuickItem *item)
{
    return anyOpenOn(item ? item->window() : nullptr);
}

bool WindowLayers::focusIsFreeFor(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window || !item->isVisible() || anyOpenOn(window))
        return false;
    const QQuickItem *focused = window->activeFocusItem();
    return !focused || focused == window->contentItem() || focused->isAncestorOf(item);
}

void WindowLayers::release(QQuickItem *layer)
{
    if (!layer || findLayer(layer) == openLayers().end())
        return;
    // The layer stays on screen: it lets go of the focus, which then goes back at once.
    QQuickWindow *window = layer->window();
    if (QQuickItem *focused = window ? window->activeFocusItem() : nullptr; within(focused, layer)) {
        focused->setFocus(false);
        layer->setFocus(false);
    }
    forget(layer, true, true);
}

bool WindowLayers::requestClose(QQuickItem *layer)
{
    if (!layer)
        return false;
    if (!layerScriptAlive(layer)) {
        // Its own close would not run: it goes at once, and with it the focus it held.
        layer->setVisible(false);
        layer->deleteLater();
        return true;
    }
    const QMetaObject *meta = layer->metaObject();
    for (const char *method : {"requestClose()", "closeRequested()", "close()", "closed()"}) {
        const int index = meta->indexOfMethod(method);
        if (index >= 0)
            return meta->method(index).invoke(layer, Qt::DirectConnection);
    }
    return false;
}

void WindowLayers::pagePushed()
{
    g_covering = true;
    for (OpenLayer &layer : openLayers()) {
        if (layer.item && layer.covered++ == 0)
            layer.item->setVisible(false);
    }
    g_covering = false;
}

void WindowLayers::pagePopped()
{
    QList<QPointer<QQuickItem>> shown;
    g_covering = true;
    for (OpenLayer &layer : openLayers()) {
        if (layer.item && layer.covered > 0 && --layer.covered == 0) {
            layer.item->setVisible(true);
            shown << layer.item;
        }
    }
    g_covering = false;
    if (!shown.isEmpty() && shown.constLast())
        shown.constLast()->forceActiveFocus(Qt::OtherFocusReason);
}

void WindowLayers::pagesReplaced()
{
    g_covering = true;
    for (OpenLayer &layer : openLayers()) {
        if (layer.item && layer.covered > 0) {
            layer.covered = 0;
            layer.item->setVisible(true);
        }
    }
    g_covering = false;
}

bool WindowLayers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Back)
        return false;
    auto *layer = qobject_cast<QQuickItem *>(watched);
    const auto it = findLayer(watched);
    if (!layer || it == openLayers().end() || it->covered > 0)
        return false;
    if (!requestClose(layer))
        return false;
    event->accept();
    return true;
}
