#include "pages/tasks/share/event_share_card_view.h"

#include "design_system/event_share_card.h"
#include "pages/tasks/share/event_share_sheet_state.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

EventShareCardView::EventShareCardView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void EventShareCardView::setSheet(EventShareSheetState *sheet)
{
    if (sheet == m_sheet)
        return;
    if (m_sheet)
        disconnect(m_sheet, nullptr, this, nullptr);
    m_sheet = sheet;
    if (m_sheet)
        connect(m_sheet, &EventShareSheetState::cardChanged, this, [this] { update(); });
    emit sheetChanged();
    update();
}

void EventShareCardView::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void EventShareCardView::paint(QPainter *painter)
{
    const EventShareCard *card = m_sheet ? m_sheet->card() : nullptr;
    if (!card || width() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
        painter->setClipPath(corners);
    }
    const qreal scale = width() / EventShareCard::kWidth;
    painter->scale(scale, scale);
    card->paint(painter);
}
