#pragma once

#include "design_system/app_palette.h"
#include "design_system/frost_picture.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The frosted page behind the desktop shell's columns: the page background of `pagePalette`
// blurred (Gaussian, `sigma`), given the saturation boost of `saturation` and tinted with
// `tint`, worked out as one opaque picture (design_system/frost_picture.h). The picture is made
// when the size or the look changes, at 1/`reduction` of the item's size, and drawn as a mesh
// of its colours shaded between the points (FrostMesh), which looks as the picture scaled up
// with linear filtering at a fraction of what that costs a software rasteriser on every frame;
// nothing else is kept: no capture of the page, no blur passes, no texture.
class FrostedPage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppPalette pagePalette READ pagePalette WRITE setPagePalette NOTIFY lookChanged)
    Q_PROPERTY(qreal sigma READ sigma WRITE setSigma NOTIFY lookChanged)
    Q_PROPERTY(qreal saturation READ saturation WRITE setSaturation NOTIFY lookChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged)
    Q_PROPERTY(int reduction READ reduction WRITE setReduction NOTIFY lookChanged)
    // Whether a picture is made for the present size and look (from the next frame on).
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    // The size of the picture in pixels.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureChanged)

public:
    explicit FrostedPage(QQuickItem *parent = nullptr);

    AppPalette pagePalette() const { return m_palette; }
    void setPagePalette(const AppPalette &palette);
    qreal sigma() const { return m_sigma; }
    void setSigma(qreal sigma);
    qreal saturation() const { return m_saturation; }
    void setSaturation(qreal saturation);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    int reduction() const { return m_reduction; }
    void setReduction(int reduction);
    bool hasPicture() const { return !m_pictureSize.isEmpty(); }
    QSize pictureSize() const { return m_pictureSize; }

signals:
    void lookChanged();
    void pictureChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void lookChange();

    AppPalette m_palette;
    qreal m_sigma = 11;
    qreal m_saturation = 1;
    QColor m_tint = Qt::transparent;
    int m_reduction = 4;
    // Made on the GUI thread, read by the renderer while the GUI thread waits.
    FrostMesh m_mesh;
    bool m_meshChanged = false;
    QSize m_pictureSize;
};
