#include "core/attachments/heif_picture_reader.h"

#include "core/attachments/picture_decode.h"

#include <QIODevice>
#include <QImage>
#include <QImageIOPlugin>
#include <QVariant>
#include <QtEndian>

#include <libheif/heif.h>

#include <cmath>
#include <vector>

namespace {

struct ContextFree
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
using HandlePtr = std::unique_ptr<heif_image_handle, HandleRelease>;
using ImagePtr = std::unique_ptr<heif_image, ImageRelease>;

QSize sizeOf(const heif_image_handle *handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

// Whether a brand of an "ftyp" box names a HEIF picture: the HEVC-coded images and
// sequences, the general image brands, and AVIF.
bool isHeifBrand(QByteArrayView brand)
{
    static const char *const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                          "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    for (const char *known : kBrands) {
        if (brand == QByteArrayView(known, 4))
            return true;
    }
    return false;
}

// The thumbnail of the picture that covers `size` with the fewest pixels, if any: of the
// picture's proportions (within a hundredth), so that it scales to the size as the picture
// would.
HandlePtr thumbnailCovering(heif_image_handle *primary, const QSize &size)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(size_t(count), 0);
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    const QSize whole = sizeOf(primary);
    const double proportion = double(whole.width()) / whole.height();
    HandlePtr best;
    for (const heif_item_id id : ids) {
        heif_image_handle *thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok)
            continue;
        HandlePtr held(thumbnail);
        const QSize side = sizeOf(thumbnail);
        if (side.isEmpty() || side.width() < size.width() || side.height() < size.height()
            || std::abs(double(side.width()) / side.height() - proportion) > proportion / 100)
            continue;
        if (!best
            || qint64(side.width()) * side.height() < qint64(sizeOf(best.get()).width()) * sizeOf(best.get()).height())
            best = std::move(held);
    }
    return best;
}

// The decoded picture as a QImage: 32-bit RGB, or premultiplied ARGB with an alpha plane.
QImage imageOf(heif_image_handle *handle)
{
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code
        != heif_error_Ok)
        return {};
    const ImagePtr held(decoded);
    const QSize size(heif_image_get_width(decoded, heif_channel_interleaved),
                     heif_image_get_height(decoded, heif_channel_interleaved));
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    QImage image;
    if (!plane || size.isEmpty()
        || !QImageIOHandler::allocateImage(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32,
                                           &image))
        return {};
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle);
    const int step = alpha ? 4 : 3;
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t *in = plane + qsizetype(y) * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x, in += step) {
            if (!alpha)
                out[x] = qRgb(in[0], in[1], in[2]);
            else if (premultiplied)
                out[x] = qRgba(in[0], in[1], in[2], in[3]);
            else
                out[x] = qPremultiply(qRgba(in[0], in[1], in[2], in[3]));
        }
    }
    return image;
}

}  // namespace

struct HeifPictureHandler::File
{
    // The bytes stay while the context reads from them.
    QByteArray bytes;
    std::unique_ptr<heif_context, ContextFree> context;
    HandlePtr primary;
};

HeifPictureHandler::HeifPictureHandler() = default;
HeifPictureHandler::~HeifPictureHandler() = default;

bool HeifPictureHandler::canRead(QIODevice *device)
{
    if (!device)
        return false;
    // A box of its length, "ftyp", the major brand, its version, then compatible brands.
    const QByteArray head = device->peek(64);
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    const qsizetype boxEnd = std::min<qsizetype>(head.size(), qFromBigEndian<quint32>(head.constData()));
    if (isHeifBrand(QByteArrayView(head).sliced(8, 4)))
        return true;
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4) {
        if (isHeifBrand(QByteArrayView(head).sliced(at, 4)))
            return true;
    }
    return false;
}

bool HeifPictureHandler::canRead() const
{
    if (m_opened)
        return m_file != nullptr;
    if (!canRead(device()))
        return false;
    setFormat("heif");
    return true;
}

bool HeifPictureHandler::open() const
{
    if (m_opened)
        return m_file != nullptr;
    m_opened = true;
    if (!device())
        return false;
    auto file = std::make_unique<File>();
    file->bytes = device()->readAll();
    file->context.reset(heif_context_alloc());
    if (!file->context
        || heif_context_read_from_memory_without_copy(file->context.get(), file->bytes.constData(),
                                                      size_t(file->bytes.size()), nullptr)
                   .code
               != heif_error_Ok)
        return false;
    heif_image_handle *primary = nullptr;
    if (heif_context_get_primary_image_handle(file->context.get(), &primary).code != heif_error_Ok)
        return false;
    file->primary.reset(primary);
    m_file = std::move(file);
    return true;
}

bool HeifPictureHandler::read(QImage *image)
{
    if (!open())
        return false;
    const QSize whole = sizeOf(m_file->primary.get());
    if (whole.isEmpty() || qint64(whole.width()) * whole.height() > kMaxPicturePixels)
        return false;
    const bool scaled = m_scaledSize.isValid() && !m_scaledSize.isEmpty() && m_scaledSize != whole;
    HandlePtr thumbnail = scaled ? thumbnailCovering(m_file->primary.get(), m_scaledSize) : HandlePtr();
    QImage read = imageOf(thumbnail ? thumbnail.get() : m_file->primary.get());
    if (read.isNull())
        return false;
    if (scaled && read.size() != m_scaledSize) {
        read = read.width() >= m_scaledSize.width() && read.height() >= m_scaledSize.height()
                   ? areaAverageScaled(read, m_scaledSize)
                   : read.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    *image = read;
    return !image->isNull();
}

QVariant HeifPictureHandler::option(ImageOption option) const
{
    switch (option) {
    case Size:
        return open() ? QVariant(sizeOf(m_file->primary.get())) : QVariant();
    case ScaledSize:
        return m_scaledSize;
    case ImageFormat:
        if (!open())
            return {};
        return heif_image_handle_has_alpha_channel(m_file->primary.get()) ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB32;
    default:
        return {};
    }
}

void HeifPictureHandler::setOption(ImageOption option, const QVariant &value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool HeifPictureHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}

// The image plugin that hands HEIF files to the handler. It is built into the core (a static
// plugin, registered by picture_decode.cpp when the program loads), so no plugin folder is
// searched for it.
class HeifPicturePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif_picture_plugin.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        if (format == "heic" || format == "heif")
            return CanRead;
        if (!format.isEmpty() || !device || !device->isReadable())
            return {};
        return HeifPictureHandler::canRead(device) ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new HeifPictureHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArray("heif") : format);
        return handler;
    }
};

#include "heif_picture_reader.moc"
