#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QMimeData;
class ProviderContainer;
class QQmlEngine;
class QJSEngine;

// Files dragged onto the window or pasted into it, handed to the application's external input
// (ProviderContainer::externalInputProvider) the way the platform's drop channel does: a drag
// over the window reports its hover, a drop the local paths of its files, and a paste the files
// or the picture that the clipboard holds. The window's DropArea and paste shortcut call it.
class LEDRA_APP_EXPORT WindowFileInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WindowFileInput(ProviderContainer *providers, QObject *parent = nullptr);
    static WindowFileInput *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // A drag with files entered (true) or left (false) the window.
    Q_INVOKABLE void hover(bool entered);
    // Files dropped: their local paths go to the drop channel (other addresses are left out).
    Q_INVOKABLE void drop(const QList<QUrl> &urls);
    // True when the clipboard holds local files or a picture.
    Q_INVOKABLE bool clipboardHasFiles() const;
    // Pastes the clipboard's files or picture; false (and nothing) when it holds neither.
    Q_INVOKABLE bool pasteFromClipboard();

    // The same for any mime data: local file addresses are read on a worker thread and
    // delivered as one paste; else a picture becomes "粘贴截图.png". False when it holds
    // neither.
    bool paste(const QMimeData *mime);
    static bool hasFiles(const QMimeData *mime);

private:
    QPointer<ProviderContainer> m_providers;
};
