#include "design_system/frosted_page.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>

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
    // A small picture and its mesh (a few milliseconds at 1/4 of a full-screen window), made
    // here so that the frame that shows the new size or look shows the frost made for it.
    const QImage picture = frostPicture(m_palette, size(), FrostLook{m_sigma, m_saturation, m_tint}, m_reduction);
    m_mesh = frostMesh(picture, size(), kFrostMeshWidest);
    m_meshChanged = true;
    const QSize pictureSize = picture.size();
    update();
    if (pictureSize != m_pictureSize) {
        m_pictureSize = pictureSize;
        emit pictureChanged();
    }
}

QSGNode *FrostedPage::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    // The mesh is kept (a few kilobytes): a scene graph made anew (the item taken out of the
    // window and put back, the graphics released) asks for the node again with no new mesh.
    if (node && !m_meshChanged)
        return node;
    m_meshChanged = false;
    if (m_mesh.points.empty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        // Opaque colours: blended over nothing they show as they are.
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), int(m_mesh.points.size()),
                                     int(m_mesh.triangles.size()), QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    QSGGeometry::ColoredPoint2D *vertex = geometry->vertexDataAsColoredPoint2D();
    for (const FrostMesh::Point &point : m_mesh.points) {
        (vertex++)->set(point.x, point.y, uchar(qRed(point.colour)), uchar(qGreen(point.colour)),
                        uchar(qBlue(point.colour)), 255);
    }
    std::copy(m_mesh.triangles.begin(), m_mesh.triangles.end(), geometry->indexDataAsUShort());
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    return node;
}
