#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppToast;
class QMimeData;
class ProviderContainer;
class QQmlEngine;
class QJSEngine;

// Files dragged onto the window or pasted into it, handed to the application's external input
// (DeviceProviders::externalInputProvider) the way the platform's drop channel does: a drag
// over the window reports its hover, a drop the local paths of its files, and a paste the files
// or the picture that the clipboard holds. The window's DropArea reports drags; the paste keys
// (Ctrl+V, Shift+Insert) are looked at before the focused item sees them: while a text field
// has the focus they are the field's (a paste into a text field is text), unless the field is
// the shown screen's own place for pasted files; otherwise files or a picture on the
// clipboard go to the shown screen. Input that no shown screen takes gets a toast and is not
// read.
class LEDRA_APP_EXPORT WindowFileInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WindowFileInput(ProviderContainer *providers, AppToast *toast = nullptr, QObject *parent = nullptr);
    static WindowFileInput *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // A drag with files entered (true) or left (false) the window.
    Q_INVOKABLE void hover(bool entered);
    // Files dropped: their local paths go to the drop channel (other addresses are left out).
    Q_INVOKABLE void drop(const QList<QUrl> &urls);
    // True when the clipboard holds local files or a picture.
    Q_INVOKABLE bool clipboardHasFiles() const;
    // Pastes the clipboard's files or picture; false (and nothing) when it holds neither.
    Q_INVOKABLE bool pasteFromClipboard();
    // Takes the paste keys of that window (a QQuickWindow) from now on, once per window.
    Q_INVOKABLE void watchWindow(QObject *window);

    // The same for any mime data: local file addresses are read on a worker thread and
    // delivered as one paste; else a picture becomes "粘贴截图.png". False when it holds
    // neither. With no screen that takes files shown, the toast says so and nothing is read.
    bool paste(const QMimeData *mime);
    static bool hasFiles(const QMimeData *mime);
    // The local files that the clipboard data lists: its addresses ("text/uri-list"), or the
    // list that GNOME Files puts ("x-special/gnome-copied-files": the action, then one address
    // a line). Addresses of other schemes are left out.
    static QStringList localFilePaths(const QMimeData *mime);
    // Whether a paste key takes files from this clipboard data rather than leaving it to the
    // focused item. Never while a text field has the focus, unless that field takes pasted
    // files (fieldTakesFiles); then local files, and a picture unless the field would paste
    // text from it instead (a spreadsheet's cells come as text and picture). With no text
    // field focused: local files or a picture.
    static bool pasteTakesFiles(const QMimeData *mime, bool textFieldFocused, bool fieldTakesFiles = false);

    // The toast for input that no shown screen takes.
    static QString unclaimedText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sayUnclaimed() const;
    bool claimed() const;

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    QList<QPointer<QQuickWindow>> m_windows;
};
