#include "pages/tasks/share/event_share_card_view.h"

#include "core/platform/worker.h"
#include "design_system/event_share_card.h"
#include "pages/tasks/share/event_share_sheet_state.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGTransformNode>
#include <QThreadPool>

#include <cmath>

namespace {

// Strips of the picture stay within the smallest texture size any graphics driver offers.
constexpr int kCardStripHeight = 2048;

}  // namespace

EventShareCardView::EventShareCardView(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

EventShareCardView::~EventShareCardView() = default;

void EventShareCardView::setSheet(EventShareSheetState *sheet)
{
    if (sheet == m_sheet)
        return;
    if (m_sheet)
        disconnect(m_sheet, nullptr, this, nullptr);
    m_sheet = sheet;
    if (m_sheet)
        connect(m_sheet, &EventShareSheetState::cardChanged, this, &EventShareCardView::requestRender);
    emit sheetChanged();
    requestRender();
}

void EventShareCardView::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    requestRender();
}

QList<QImage> EventShareCardView::renderStrips(const EventShareCard &card, int pixelWidth, qreal radius,
                                               int stripHeight)
{
    QImage picture = card.render(pixelWidth);
    picture.setDevicePixelRatio(1);
    if (radius > 0) {
        // The card as the brush of a rounded box: the corners come out smooth and the rest is
        // the card's own pixels.
        QImage cut(picture.size(), QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::transparent);
        QPainter painter(&cut);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(picture));
        painter.drawRoundedRect(QRectF(0, 0, cut.width(), cut.height()), radius, radius);
        painter.end();
        picture = cut;
    }
    QList<QImage> strips;
    for (int top = 0; top < picture.height(); top += stripHeight)
        strips.append(picture.copy(0, top, picture.width(), std::min(stripHeight, picture.height() - top)));
    return strips;
}

void EventShareCardView::requestRender()
{
    const bool wasUpToDate = upToDate();
    if (m_rendering)
        m_stale = true;
    else
        startRender();
    if (upToDate() != wasUpToDate)
        emit upToDateChanged();
}

void EventShareCardView::startRender()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qApp->devicePixelRatio();
    const int pixelWidth = int(std::lround(width() * ratio));
    const EventShareCard *card = m_sheet ? m_sheet->card() : nullptr;
    if (!card || pixelWidth <= 0) {
        if (!m_shownTiles.isEmpty()) {
            m_shownTiles.clear();
            m_tilesChanged = true;
            update();
        }
        return;
    }
    m_rendering = true;
    m_stale = false;
    const qreal radius = m_radius * ratio;
    runOnWorkerIn(eventCardThread(EventCardThread::card), [card = *card, pixelWidth, radius, gone = m_jobs.mark()] {
        return *gone ? QList<QImage>() : renderStrips(card, pixelWidth, radius, kCardStripHeight);
    }).then(this, [this, pixelWidth, ratio](const QList<QImage> &strips) {
        const bool wasUpToDate = upToDate();
        m_rendering = false;
        m_shownTiles = strips;
        m_shownPixelWidth = pixelWidth;
        m_shownRatio = ratio;
        m_tilesChanged = true;
        update();
        if (m_stale)
            startRender();
        if (upToDate() != wasUpToDate)
            emit upToDateChanged();
    });
}

QImage EventShareCardView::shownImage() const
{
    if (m_shownTiles.isEmpty())
        return {};
    int height = 0;
    for (const QImage &strip : m_shownTiles)
        height += strip.height();
    QImage whole(m_shownPixelWidth, height, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    int top = 0;
    for (const QImage &strip : m_shownTiles) {
        painter.drawImage(0, top, strip);
        top += strip.height();
    }
    painter.end();
    return whole;
}

void EventShareCardView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        requestRender();
    else if (newGeometry.size() != oldGeometry.size())
        update();
}

void EventShareCardView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        requestRender();
    else if (change == ItemSceneChange && value.window
             && !qFuzzyCompare(value.window->effectiveDevicePixelRatio(), m_shownRatio))
        requestRender();
}

QSGNode *EventShareCardView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_shownTiles.isEmpty()) {
        delete old;
        m_tilesChanged = false;
        return nullptr;
    }
    // A transform node, not a bare QSGNode: the software renderer places strips added under a
    // bare node after the first frame at the window's origin.
    QSGNode *root = old ? old : new QSGTransformNode;
    if (m_tilesChanged || root->childCount() != m_shownTiles.size()) {
        while (QSGNode *child = root->firstChild()) {
            root->removeChildNode(child);
            delete child;
        }
        for (const QImage &strip : std::as_const(m_shownTiles)) {
            QSGImageNode *node = window()->createImageNode();
            node->setTexture(window()->createTextureFromImage(strip));
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
            root->appendChildNode(node);
        }
        m_tilesChanged = false;
    }
    // The picture fills the item's width; at the width it was drawn for that is pixel for pixel.
    const qreal scale = width() / (m_shownPixelWidth / m_shownRatio);
    qreal top = 0;
    QSGNode *child = root->firstChild();
    for (const QImage &strip : std::as_const(m_shownTiles)) {
        auto *node = static_cast<QSGImageNode *>(child);
        const qreal height = strip.height() / m_shownRatio * scale;
        node->setRect(QRectF(0, top, width(), height));
        top += height;
        child = child->nextSibling();
    }
    return root;
}
