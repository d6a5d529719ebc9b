#include "core/devices/external_input.h"

#include "core/devices/external_file_rules.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"
#include "core/platform/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <optional>

namespace {

std::optional<ExternalDroppedFile> readDroppedFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QString name = externalFileName(path);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    if (screenExternalFile(name, info.size()) != ExternalFileVerdict::accepted)
        return ExternalDroppedFile::unread(name, info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte over the limit is enough to know that a file that grew is too large.
    QByteArray bytes = file.read(kExternalFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.size() > kExternalFileMaxBytes)
        return ExternalDroppedFile::unread(name, bytes.size());
    return ExternalDroppedFile(name, std::move(bytes));
}

}  // namespace

bool parseDropHover(const QVariant &arguments)
{
    return ChannelValues::isMap(arguments)
           && ChannelValues::isTrue(arguments.toMap().value(QStringLiteral("enter")));
}

QStringList parseDropPaths(const QVariant &arguments)
{
    if (!ChannelValues::isMap(arguments))
        return {};
    const QVariant paths = arguments.toMap().value(QStringLiteral("paths"));
    if (!ChannelValues::isList(paths))
        return {};
    QStringList out;
    for (const QVariant &path : paths.toList()) {
        if (ChannelValues::isText(path))
            out.append(path.toString());
    }
    return out;
}

QList<ExternalDroppedFile> readDroppedFiles(const QStringList &paths)
{
    QList<ExternalDroppedFile> files;
    for (const QString &path : paths) {
        if (std::optional<ExternalDroppedFile> file = readDroppedFile(path))
            files.append(std::move(*file));
    }
    return files;
}

ExternalInput::ExternalInput(PlatformChannels &channels, QObject *parent)
    : QObject(parent), m_channels(channels)
{
}

bool ExternalInput::externalInputActivate(ExternalInputListener *listener)
{
    m_listeners.append(listener);
    if (!m_handlerInstalled) {
        m_handlerInstalled = true;
        const QPointer<ExternalInput> self(this);
        m_channels.setAppHandler(ChannelNames::externalInput,
                                 [self](const QString &method, const QVariant &arguments) {
                                     return self ? self->handleCall(method, arguments)
                                                 : readyFuture(QVariant());
                                 });
    }
    return true;
}

void ExternalInput::externalInputDeactivate(ExternalInputListener *listener)
{
    if (listener)
        m_listeners.removeOne(listener);
    else if (!m_listeners.isEmpty())
        m_listeners.removeLast();
}

ExternalInputListener *ExternalInput::currentListener() const
{
    return m_listeners.isEmpty() ? nullptr : m_listeners.last();
}

void ExternalInput::deliver(const ExternalInputEvent &event) const
{
    if (ExternalInputListener *listener = currentListener())
        listener->onExternalInput(event);
}

void ExternalInput::deliverPaste(const QList<ExternalDroppedFile> &files) const
{
    if (!files.isEmpty())
        deliver({ExternalInputEventKind::pasteFiles, false, files});
}

QFuture<QVariant> ExternalInput::handleCall(const QString &method, const QVariant &arguments)
{
    if (method == QLatin1String("onDropHover")) {
        deliver({ExternalInputEventKind::dropHover, parseDropHover(arguments), {}});
        return readyFuture(QVariant());
    }
    if (method != QLatin1String("onDrop"))
        return readyFuture(QVariant());
    const QStringList paths = parseDropPaths(arguments);
    // The drop ends the hover highlight before the files are read.
    deliver({ExternalInputEventKind::dropHover, false, {}});
    return runOnWorker([paths] { return readDroppedFiles(paths); })
        .then(this, [this](const QList<ExternalDroppedFile> &files) {
            if (!files.isEmpty())
                deliver({ExternalInputEventKind::dropFiles, false, files});
            return QVariant();
        });
}
