#include "design_system/avatar_picture.h"

#include "core/files/avatar_image.h"

#include <QPainter>

AvatarPicture::AvatarPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AvatarPicture::setAvatar(const QString &avatar)
{
    if (avatar == m_avatar)
        return;
    m_avatar = avatar;
    m_image = {};
    if (const std::optional<QByteArray> bytes = decodeAvatarBase64(avatar)) {
        const QImage image = QImage::fromData(*bytes);
        if (!image.isNull()) {
            const int side = std::min(image.width(), image.height());
            m_image = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
        }
    }
    emit avatarChanged();
    update();
}

void AvatarPicture::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // A brush of the picture, stretched over the item, fills the circle with a smooth edge.
    QBrush picture(m_image);
    picture.setTransform(QTransform::fromScale(width() / m_image.width(), height() / m_image.height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(picture);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}
