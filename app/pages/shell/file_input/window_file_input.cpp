#include "pages/shell/file_input/window_file_input.h"

#include "core/devices/external_input.h"
#include "core/platform/native_path.h"
#include "core/platform/platform_channels.h"
#include "core/platform/worker.h"
#include "design_system/app_toast.h"
#include "providers/provider_container.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

// The local paths of the addresses, as native paths: a name that is not UTF-8 keeps its bytes.
QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << NativePath::fromLocalUrl(url);
    }
    return paths;
}

// The addresses of GNOME Files' list: the first line is the action ("copy" or "cut").
QList<QUrl> gnomeCopiedUrls(const QByteArray &data)
{
    QList<QUrl> urls;
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.isEmpty())
            urls << QUrl::fromEncoded(line);
    }
    return urls;
}

bool isPasteKey(const QKeyEvent *key)
{
    return key->matches(QKeySequence::Paste) || (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier)
           || (key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier);
}

}  // namespace

WindowFileInput::WindowFileInput(ProviderContainer *providers, AppToast *toast, QObject *parent)
    : QObject(parent), m_providers(providers), m_toast(toast)
{
    if (m_providers) {
        connect(&m_providers->devices().externalInputProvider(), &ExternalInput::unclaimedDrop, this,
                &WindowFileInput::sayUnclaimed);
    }
}

WindowFileInput *WindowFileInput::create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    return new WindowFileInput(ProviderContainer::create(qmlEngine, jsEngine), AppToast::of(qmlEngine));
}

QString WindowFileInput::unclaimedText()
{
    return QStringLiteral("这里不接收文件 · 请先打开任务详情，或到文件管理选好文件夹");
}

void WindowFileInput::sayUnclaimed() const
{
    if (m_toast)
        m_toast->show(unclaimedText(), AppToast::Options{kToastInfoIcon, {}, {}});
}

bool WindowFileInput::claimed() const
{
    return m_providers && m_providers->devices().externalInputProvider().currentListener();
}

void WindowFileInput::hover(bool entered)
{
    if (m_providers)
        m_providers->devices().platformChannels().invokeApp(ChannelNames::externalInput, QStringLiteral("onDropHover"),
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
    m_providers->devices().platformChannels().invokeApp(ChannelNames::externalInput, QStringLiteral("onDrop"),
                                                        QVariantMap{{QStringLiteral("paths"), paths}});
}

QStringList WindowFileInput::localFilePaths(const QMimeData *mime)
{
    if (!mime)
        return {};
    QStringList paths = localPaths(mime->urls());
    if (paths.isEmpty() && mime->hasFormat(kGnomeCopiedFiles))
        paths = localPaths(gnomeCopiedUrls(mime->data(kGnomeCopiedFiles)));
    return paths;
}

bool WindowFileInput::hasFiles(const QMimeData *mime)
{
    return mime && (!localFilePaths(mime).isEmpty() || mime->hasImage());
}

bool WindowFileInput::pasteTakesFiles(const QMimeData *mime, bool textFieldFocused, bool fieldTakesFiles)
{
    if (!mime || (textFieldFocused && !fieldTakesFiles))
        return false;
    if (!localFilePaths(mime).isEmpty())
        return true;
    return mime->hasImage() && !(textFieldFocused && mime->hasText() && !mime->text().trimmed().isEmpty());
}

bool WindowFileInput::clipboardHasFiles() const
{
    return hasFiles(QGuiApplication::clipboard()->mimeData());
}

bool WindowFileInput::pasteFromClipboard()
{
    return paste(QGuiApplication::clipboard()->mimeData());
}

void WindowFileInput::watchWindow(QObject *object)
{
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window)
        return;
    for (const QPointer<QQuickWindow> &watched : std::as_const(m_windows)) {
        if (watched == window)
            return;
    }
    m_windows.removeAll(nullptr);
    m_windows << window;
    window->installEventFilter(this);
}

bool WindowFileInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window || !isPasteKey(key))
        return false;
    const QQuickItem *focused = window->activeFocusItem();
    const bool textField = focused && focused->flags().testFlag(QQuickItem::ItemAcceptsInputMethod);
    const ExternalInputListener *listener =
        m_providers ? m_providers->devices().externalInputProvider().currentListener() : nullptr;
    const bool fieldTakesFiles = textField && listener && listener->takesPastedFilesInFocusedField();
    if (!pasteTakesFiles(QGuiApplication::clipboard()->mimeData(), textField, fieldTakesFiles))
        return false;
    pasteFromClipboard();
    return true;
}

bool WindowFileInput::paste(const QMimeData *mime)
{
    if (!m_providers || !hasFiles(mime))
        return false;
    if (!claimed()) {
        sayUnclaimed();
        return true;
    }
    QPointer<ProviderContainer> providers(m_providers);
    const QStringList paths = localFilePaths(mime);
    if (!paths.isEmpty()) {
        runOnWorker([paths] { return readDroppedFiles(paths); }).then(this, [providers](const DroppedFiles &read) {
            if (providers)
                providers->devices().externalInputProvider().deliverPaste(read.files, read.unreadable);
        });
        return true;
    }
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return false;
    m_providers->devices().externalInputProvider().deliverPaste(
        {ExternalDroppedFile(QStringLiteral("粘贴截图.png"), bytes)});
    return true;
}
