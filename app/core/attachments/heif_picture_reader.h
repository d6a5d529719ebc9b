#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>

#include <memory>

class QIODevice;

// Reads HEIF pictures (the HEIC photos of phones, and AVIF) with libheif for QImageReader:
// Qt's own image plugins on Debian 12 read none. The core builds it in as an image plugin of
// its own (keys "heic" and "heif", and found by the bytes whatever the file's name), so every
// reader of pictures (decodePictureWithin, the avatar, the previews) reads HEIF as it reads
// any other format, on the thread that reads.
//
// The primary picture is read, turned and mirrored as the file says (so the reader has no
// turn of its own to apply). A scaled size is read from the file's thumbnail when that is at
// least as large and of the same proportions, else from the whole picture; either is brought
// to the size by an area average on the calling thread. A picture of more than
// kMaxPicturePixels is refused before it is decoded.
class HeifPictureHandler : public QImageIOHandler
{
public:
    HeifPictureHandler();
    ~HeifPictureHandler() override;

    // Whether the device's next bytes open a HEIF file (an ISO "ftyp" box naming a HEIF
    // brand); reads nothing off the device.
    static bool canRead(QIODevice *device);

    bool canRead() const override;
    bool read(QImage *image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant &value) override;
    bool supportsOption(ImageOption option) const override;

private:
    struct File;
    // Reads the device's bytes and the file's structure, once; false when they hold no
    // readable HEIF picture.
    bool open() const;

    mutable std::unique_ptr<File> m_file;
    mutable bool m_opened = false;
    QSize m_scaledSize;
};
