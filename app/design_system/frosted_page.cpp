#include "design_system/frosted_page.h"

#include "design_system/frost_picture.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>

FrostedPage::FrostedPage(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void FrostedPage::lookChange()
{
    polish();
    emit lookChanged();
}

void FrostedPage::setPagePalette(const AppPalette &palette)
{
    if (m_palette == palette)
        return;
    m_palette = palette;
    lookChange();
}

void FrostedPage::setSigma(qreal sigma)
{
    if (qFuzzyCompare(m_sigma, sigma))
        return;
    m_sigma = sigma;
    lookChange();
}

void FrostedPage::setSaturation(qreal saturation)
{
    if (qFuzzyCompare(m_saturation, saturation))
        return;
    m_saturation = saturation;
    lookChange();
}

void FrostedPage::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    lookChange();
}

void FrostedPage::setReduction(int reduction)
{
    reduction = qMax(1, reduction);
    if (m_reduction == reduction)
        return;
    m_reduction = reduction;
    lookChange();
}

void FrostedPage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void FrostedPage::updatePolish()
{
    // A small picture (a few milliseconds at 1/4 of a full-screen window), made here so that
    // the frame that shows the new size or look shows the frost made for it.
    m_picture = frostPicture(m_palette, size(), FrostLook{m_sigma, m_saturation, m_tint}, m_reduction);
    m_pictureWaiting = true;
    const QSize pictureSize = m_picture.size();
    update();
    if (pictureSize != m_pictureSize) {
        m_pictureSize = pictureSize;
        emit pictureChanged();
    }
}

QSGNode *FrostedPage::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGSimpleTextureNode *>(oldNode);
    if (m_pictureWaiting) {
        m_pictureWaiting = false;
        // A new node for a new picture: the old one takes its texture with it.
        delete node;
        node = nullptr;
        if (m_picture.isNull())
            return nullptr;
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // An opaque picture: drawn without blending.
        node->setTexture(window()->createTextureFromImage(m_picture));
        m_picture = QImage();
    }
    if (node)
        node->setRect(boundingRect());
    return node;
}
