#pragma once

#include "app_export.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clipboard;
class FileSaveDialog;
class QJSEngine;
class QQmlEngine;
class QQuickItem;

// The open-file dialog that gives the chosen file's path (a backup is read from its file in
// slices, never loaded whole). Gives nothing when the user cancels.
class BackupPathChooser
{
public:
    virtual ~BackupPathChooser() = default;
    virtual QFuture<std::optional<QString>> chooseOpenPath(const QString &title) = 0;
};

// The platform services of the backup, agent key and other data settings screens besides
// the provider container: the open and save dialogs and the clipboard. Handed in typed (the
// program's own from BackupScreens, fakes in the tests); it outlives the screens.
class LEDRA_APP_EXPORT BackupScreenServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++ with its services")

public:
    BackupScreenServices(BackupPathChooser &chooser, FileSaveDialog &saveDialog, Clipboard &clipboard,
                         QObject *parent = nullptr)
        : QObject(parent), m_chooser(chooser), m_saveDialog(saveDialog), m_clipboard(clipboard)
    {
    }

    BackupPathChooser &chooser() const { return m_chooser; }
    FileSaveDialog &saveDialog() const { return m_saveDialog; }
    Clipboard &clipboard() const { return m_clipboard; }

private:
    BackupPathChooser &m_chooser;
    FileSaveDialog &m_saveDialog;
    Clipboard &m_clipboard;
};

// The program's services for those screens: the `BackupScreens` singleton of the Ledra
// module, over the Qt dialogs and the system clipboard. States default to its services. It
// also opens the desktop's import dialog over the window, on the engine's own context, so that
// the dialog keeps working while it is open whatever happens to the dialog it was opened from
// (an import that runs is never cut off); it closes when its opener goes, once it may.
class LEDRA_APP_EXPORT BackupScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(BackupScreenServices *services READ services CONSTANT)

public:
    explicit BackupScreens(QObject *parent = nullptr);
    ~BackupScreens() override;

    static BackupScreens *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    BackupScreenServices *services() const { return m_services.get(); }

    // Shows the import wizard's dialog over the window of `from`, opened by it; gives the
    // dialog, or null when `from` has no window.
    Q_INVOKABLE QQuickItem *showImportDialog(QQuickItem *from);

private:
    std::unique_ptr<BackupPathChooser> m_chooser;
    std::unique_ptr<FileSaveDialog> m_saveDialog;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<BackupScreenServices> m_services;
};
