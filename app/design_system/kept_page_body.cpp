#include "design_system/kept_page_body.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickWindow>

namespace {

// The bodies of the KeptPageBody items of one window: those kept, one per source, and those
// shown. A window has no member of ours to hold them, so they are its child, told from its
// other children by type.
//
// A body is never the child (QObject) of the KeptPageBody that shows it, only its visual child:
// a Loader, a Repeater or a StackView that lets go of a page marks the page and all its
// children as deleted for QML before it deletes them, and a body marked so while it is kept
// would read null for each of its objects (its state, every `id`) when it is shown again.
class KeptPageBodies : public QObject
{
public:
    explicit KeptPageBodies(QQuickWindow *window) : QObject(window) {}

    static KeptPageBodies *of(QQuickWindow *window, bool make)
    {
        for (QObject *child : window->children()) {
            if (auto *kept = dynamic_cast<KeptPageBodies *>(child))
                return kept;
        }
        return make ? new KeptPageBodies(window) : nullptr;
    }

    QQuickItem *take(const QUrl &source)
    {
        QPointer<QQuickItem> body = m_bodies.take(source);
        return body.data();
    }

    // Keeps the body unless one of its source is kept already.
    bool keep(const QUrl &source, QQuickItem *body)
    {
        QPointer<QQuickItem> &slot = m_bodies[source];
        if (slot)
            return false;
        slot = body;
        return true;
    }

private:
    QHash<QUrl, QPointer<QQuickItem>> m_bodies;
};

void callIfPresent(QObject *object, const char *name)
{
    if (object->metaObject()->indexOfMethod(QByteArray(name) + "()") >= 0)
        QMetaObject::invokeMethod(object, name);
}

}  // namespace

class KeptPageBody::Maker : public QQmlIncubator
{
public:
    explicit Maker(KeptPageBody &owner) : QQmlIncubator(Asynchronous), m_owner(owner) {}

protected:
    void statusChanged(Status status) override
    {
        if (status == Ready) {
            if (auto *body = qobject_cast<QQuickItem *>(object()))
                m_owner.adopt(body);
            else
                delete object();
        } else if (status == Error) {
            for (const QQmlError &error : errors())
                qWarning("%s", qPrintable(error.toString()));
        }
    }

private:
    KeptPageBody &m_owner;
};

KeptPageBody::KeptPageBody(QQuickItem *parent) : QQuickItem(parent) {}

KeptPageBody::~KeptPageBody()
{
    // A body still being made is dropped; a made one is kept for the next opening. Clearing
    // the maker ends its creation for the engine (deleting it alone would leave the creation
    // counted as under way) and lets go of what it had made so far.
    if (m_maker)
        m_maker->clear();
    m_maker.reset();
    putAway(false);
    // Not kept (another body of its source is): it goes with this item.
    delete m_body.data();
}

void KeptPageBody::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
}

void KeptPageBody::componentComplete()
{
    QQuickItem::componentComplete();
    m_window = window();
    showBody();
}

void KeptPageBody::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || !isComponentComplete() || value.window == m_window)
        return;
    putAway(true);
    m_window = value.window;
    // A body being made for a window this item has left is dropped: a body always belongs to
    // the window it is made in. It is made again when this item is in a window again.
    if (m_maker) {
        m_maker->clear();
        m_maker.reset();
    }
    showBody();
}

void KeptPageBody::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_body)
        m_body->setSize(newGeometry.size());
}

void KeptPageBody::showBody()
{
    if (m_body || m_maker || !m_window || m_source.isEmpty())
        return;
    if (KeptPageBodies *kept = KeptPageBodies::of(m_window, false)) {
        if (QQuickItem *body = kept->take(m_source)) {
            adopt(body);
            callIfPresent(body, "reopen");
            return;
        }
    }
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return;
    m_component = std::make_unique<QQmlComponent>(engine, m_source);
    if (m_component->isError()) {
        qWarning("%s", qPrintable(m_component->errorString()));
        return;
    }
    m_maker = std::make_unique<Maker>(*this);
    m_component->create(*m_maker, engine->rootContext());
}

void KeptPageBody::adopt(QQuickItem *body)
{
    QQmlEngine::setObjectOwnership(body, QQmlEngine::CppOwnership);
    m_body = body;
    body->setParent(KeptPageBodies::of(m_window, true));
    body->setParentItem(this);
    body->setSize(size());
    body->setVisible(true);
    emit bodyChanged();
}

void KeptPageBody::putAway(bool tell)
{
    if (!m_body || !m_window)
        return;
    // While the engine is being torn down there is nothing to keep the body for.
    const QQmlContext *context = qmlContext(m_body);
    if (!context || !context->isValid())
        return;
    QQuickItem *body = m_body;
    // Out of sight in the same window: its items keep what the window made to draw them.
    body->setVisible(false);
    body->setParentItem(m_window->contentItem());
    callIfPresent(body, "rest");
    if (KeptPageBodies::of(m_window, true)->keep(m_source, body)) {
        m_body = nullptr;
        if (tell)
            emit bodyChanged();
    }
}
