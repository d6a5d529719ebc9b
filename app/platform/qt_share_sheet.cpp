#include "platform/qt_share_sheet.h"

#include "core/platform/device_error.h"
#include "core/platform/ready_future.h"
#include "platform/desktop_handlers.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPromise>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <memory>

QtShareSheet::QtShareSheet(Clipboard &clipboard, DesktopHandlers &handlers)
    : m_clipboard(clipboard), m_handlers(handlers)
{
}

QString QtShareSheet::subjectOf(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^\\s*【[^】]*】"));
    QString first = text.section(QLatin1Char('\n'), 0, 0);
    first.remove(label);
    return first.trimmed();
}

QFuture<ShareHandOff> QtShareSheet::share(const QString &text, const QList<ShareFile> &files)
{
    QStringList paths;
    for (const ShareFile &file : files)
        paths.append(file.path);
    try {
        m_clipboard.setShared(text, files);
    } catch (...) {
        return failedFuture<ShareHandOff>(std::current_exception());
    }

    auto promise = std::make_shared<QPromise<ShareHandOff>>();
    promise->start();
    const auto finish = [promise](ShareHandOff handOff) {
        promise->addResult(handOff);
        promise->finish();
    };
    DesktopHandlers *handlers = &m_handlers;
    const auto reveal = [handlers, paths, finish] {
        if (paths.isEmpty()) {
            finish(ShareHandOff::clipboardOnly);
            return;
        }
        handlers->revealFiles(paths).then(
            [finish](bool shown) { finish(shown ? ShareHandOff::fileManager : ShareHandOff::clipboardOnly); });
    };
    if (text.isEmpty())
        reveal();
    else
        m_handlers.composeMail(subjectOf(text), text, paths).then([reveal, finish](bool opened) {
            if (opened)
                finish(ShareHandOff::mail);
            else
                reveal();
        });
    return promise->future();
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtClipboard::setShared(const QString &text, const QList<ShareFile> &files)
{
    // With a text, the text (and the files' paths in it) is what pastes.
    if (!text.isEmpty() || files.isEmpty()) {
        Clipboard::setShared(text, files);
        return;
    }
    auto *mime = new QMimeData;
    QStringList paths;
    QList<QUrl> addresses;
    for (const ShareFile &file : files) {
        paths.append(QDir::toNativeSeparators(file.path));
        addresses.append(QUrl::fromLocalFile(file.path));
    }
    mime->setText(paths.join(QLatin1Char('\n')));
    mime->setUrls(addresses);
    if (files.size() == 1 && files.front().mimeType.startsWith(QLatin1String("image/"))) {
        QFile picture(files.front().path);
        if (picture.open(QIODevice::ReadOnly))
            mime->setData(files.front().mimeType, picture.readAll());
    }
    QGuiApplication::clipboard()->setMimeData(mime);
}

QString QtClipboard::readText() const
{
    return QGuiApplication::clipboard()->text();
}
