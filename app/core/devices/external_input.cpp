#include "core/devices/external_input.h"

#include "core/files/external_file_rules.h"
#include "core/files/native_file.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"
#include "core/platform/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <optional>

namespace {

// Nothing when the path cannot be taken at all.
std::optional<ExternalDroppedFile> readDroppedFile(const QString &path)
{
    // Through the system's own bytes of the name (a name that is not UTF-8 is found too),
    // links followed to their end: a link that leads nowhere is not there.
    const NativeFileFacts facts = nativeFileFacts(path);
    if (!facts.exists)
        return std::nullopt;
    const QString name = externalFileName(path);
    if (name.isEmpty())
        return std::nullopt;
    // What /proc, /sys and /dev hold is the state of the system (a process's environment, a
    // device), whatever a link that leads there is named: never read.
    if (inSystemTree(facts.canonical))
        return ExternalDroppedFile::inSystemTree(name);
    if (!facts.isFile)
        return std::nullopt;
    const qint64 size = facts.size;
    if (name.startsWith(QLatin1Char('.')))
        return ExternalDroppedFile::unread(name, size);
    // A link named like a picture may lead to a program: the name it leads to counts too.
    const QString targetName = externalFileName(facts.canonical);
    if (facts.isLink && !externalFileAllowed(targetName))
        return ExternalDroppedFile::unread(targetName, size);
    if (screenExternalFile(name, size) != ExternalFileVerdict::accepted)
        return ExternalDroppedFile::unread(name, size);
    QFile file;
    if (!openNativeForReading(file, facts.canonical))
        return std::nullopt;
    // What the file is counts, whatever it and a link to it are named: a program is kept out
    // on its first bytes, never read whole.
    if (fileIsProgram(file))
        return ExternalDroppedFile::program(name, size);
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
    return ChannelValues::isMap(arguments) && ChannelValues::isTrue(arguments.toMap().value(QStringLiteral("enter")));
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

DroppedFiles readDroppedFiles(const QStringList &paths)
{
    DroppedFiles read;
    for (const QString &path : paths) {
        if (std::optional<ExternalDroppedFile> file = readDroppedFile(path))
            read.files.append(std::move(*file));
        else
            ++read.unreadable;
    }
    return read;
}

ExternalInput::ExternalInput(PlatformChannels &channels, QObject *parent) : QObject(parent), m_channels(channels) {}

bool ExternalInput::externalInputActivate(ExternalInputListener *listener)
{
    m_listeners.append(listener);
    if (!m_handlerInstalled) {
        m_handlerInstalled = true;
        const QPointer<ExternalInput> self(this);
        m_channels.setAppHandler(ChannelNames::externalInput, [self](const QString &method, const QVariant &arguments) {
            return self ? self->handleCall(method, arguments) : readyFuture(QVariant());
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

void ExternalInput::deliverPaste(const QList<ExternalDroppedFile> &files, int unreadable) const
{
    if (!files.isEmpty() || unreadable > 0)
        deliver({ExternalInputEventKind::pasteFiles, false, files, unreadable});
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
    if (paths.isEmpty())
        return readyFuture(QVariant());
    if (!currentListener()) {
        emit unclaimedDrop();
        return readyFuture(QVariant());
    }
    return runOnWorker([paths] { return readDroppedFiles(paths); }).then(this, [this](const DroppedFiles &read) {
        if (!read.files.isEmpty() || read.unreadable > 0)
            deliver({ExternalInputEventKind::dropFiles, false, read.files, read.unreadable});
        return QVariant();
    });
}
