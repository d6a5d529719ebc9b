#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// An avatar's picture (Base64 image text) cropped to its central square and drawn inside a
// circle that fills the item. `ready` tells whether the text decoded to a picture; the text is
// decoded once per change, never per paint.
class AvatarPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString avatar READ avatar WRITE setAvatar NOTIFY avatarChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY avatarChanged)

public:
    explicit AvatarPicture(QQuickItem *parent = nullptr);

    QString avatar() const { return m_avatar; }
    void setAvatar(const QString &avatar);
    bool ready() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void avatarChanged();

private:
    QString m_avatar;
    QImage m_image;
};
