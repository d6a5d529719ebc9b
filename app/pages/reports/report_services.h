#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clipboard;
class FileSaveDialog;
class QJSEngine;
class QQmlEngine;

// The platform services the weekly report screens reach besides the provider container: the
// save dialog of the Word export and the clipboard of the template dialog. Handed in typed
// (the program's own from ReportScreens, fakes in the tests); it outlives the screens.
class LEDRA_APP_EXPORT ReportServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++ with its services")

public:
    ReportServices(FileSaveDialog &saveDialog, Clipboard &clipboard, QObject *parent = nullptr)
        : QObject(parent), m_saveDialog(saveDialog), m_clipboard(clipboard)
    {
    }

    FileSaveDialog &saveDialog() const { return m_saveDialog; }
    Clipboard &clipboard() const { return m_clipboard; }

private:
    FileSaveDialog &m_saveDialog;
    Clipboard &m_clipboard;
};

// The program's report services: the `ReportScreens` singleton of the Ledra module, one per
// engine, over the Qt save dialog and the system clipboard. Pages default to its services.
class LEDRA_APP_EXPORT ReportScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ReportServices *services READ services CONSTANT)

public:
    explicit ReportScreens(QObject *parent = nullptr);
    ~ReportScreens() override;

    static ReportScreens *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    ReportServices *services() const { return m_services.get(); }

private:
    std::unique_ptr<FileSaveDialog> m_saveDialog;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<ReportServices> m_services;
};
