#include "pages/shell/window_file_input.h"

#include "core/devices/external_input.h"
#include "core/platform/platform_channels.h"
#include "providers/provider_container.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QStringList>
#include <QByteArray>

namespace {

QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

WindowFileInput::WindowFileInput(ProviderContainer *providers, QObject *parent)
    : QObject(parent), m_providers(providers)
{
}

WindowFileInput *WindowFileInput::create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    return new WindowFileInput(ProviderContainer::create(qmlEngine, jsEngine));
}

void WindowFileInput::hover(bool entered)
{
    if (m_providers)
        m_providers->platformChannels().invokeApp(ChannelNames::externalInput, QStringLiteral("onDropHover"),
                                                  QVariantMap{{QStringLiteral("enter"), entered}});
}

void WindowFileInput::drop(const QList<QUrl> &urls)
{
    if (!m_providers)
        return;
    const QStringList paths = localPaths(urls);
    if (paths.isEmpty()) {
        hover(false);
        return;
    }
    m_providers->platformChannels().invokeApp(ChannelNames::externalInput, QStringLiteral("onDrop"),
                                              QVariantMap{{QStringLiteral("paths"), paths}});
}

bool WindowFileInput::hasFiles(const QMimeData *mime)
{
    return mime && (!localPaths(mime->urls()).isEmpty() || mime->hasImage());
}

bool WindowFileInput::clipboardHasFiles() const
{
    return hasFiles(QGuiApplication::clipboard()->mimeData());
}

bool WindowFileInput::pasteFromClipboard()
{
    return paste(QGuiApplication::clipboard()->mimeData());
}

bool WindowFileInput::paste(const QMimeData *mime)
{
    if (!m_providers || !hasFiles(mime))
        return false;
    QPointer<ProviderContainer> providers(m_providers);
    const QStringList paths = localPaths(mime->urls());
    if (!paths.isEmpty()) {
        QtConcurrent::run([paths] { return readDroppedFiles(paths); })
            .then(this, [providers](const QList<ExternalDroppedFile> &files) {
                if (providers)
                    providers->externalInputProvider().deliverPaste(files);
            });
        return true;
    }
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return false;
    m_providers->externalInputProvider().deliverPaste({ExternalDroppedFile(QStringLiteral("粘贴截图.png"), bytes)});
    return true;
}
