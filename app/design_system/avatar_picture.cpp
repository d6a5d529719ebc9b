#include "design_system/avatar_picture.h"

#include "core/attachments/picture_decode.h"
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
        // Avatars kept here are 512 pixels square; one from elsewhere is read no larger than
        // twice that, never whole (a phone's photo passes what Qt allows one picture).
        const QImage image = decodePictureBytesWithin(*bytes, QSize(2 * kAvatarSide, 2 * kAvatarSide), true);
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
