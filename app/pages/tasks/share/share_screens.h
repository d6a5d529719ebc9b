#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clipboard;
class DesktopHandlers;
class FileSaveDialog;
class QJSEngine;
class QQmlEngine;
class QQuickItem;
class ShareSheet;

// The platform services that sharing a task reaches besides the provider container: the
// clipboard, the system share sheet and the save dialog of event cards. Handed in typed (the
// program's own from TaskShareScreens, fakes in the tests); it outlives the sheets.
class LEDRA_APP_EXPORT TaskShareServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++ with its services")

public:
    TaskShareServices(Clipboard &clipboard, ShareSheet &shareSheet, FileSaveDialog &saveDialog,
                      QObject *parent = nullptr)
        : QObject(parent), m_clipboard(clipboard), m_shareSheet(shareSheet), m_saveDialog(saveDialog)
    {
    }

    Clipboard &clipboard() const { return m_clipboard; }
    ShareSheet &shareSheet() const { return m_shareSheet; }
    FileSaveDialog &saveDialog() const { return m_saveDialog; }

private:
    Clipboard &m_clipboard;
    ShareSheet &m_shareSheet;
    FileSaveDialog &m_saveDialog;
};

// How screens share a task: the `TaskShareScreens` singleton of the Ledra module, one per
// engine. In QML:
//   TaskShareScreens.showSharePicker(someItem, taskId)   // text report or event card
//   TaskShareScreens.showEventShare(someItem, taskId)    // the event card sheet directly
// Each sheet covers the item's window, emits closed() and removes itself when it closes.
class LEDRA_APP_EXPORT TaskShareScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(TaskShareServices *services READ services NOTIFY servicesChanged)

public:
    explicit TaskShareScreens(QQmlEngine *engine, QObject *parent = nullptr);
    ~TaskShareScreens() override;

    static TaskShareScreens *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    static TaskShareScreens *of(QQmlEngine *engine);

    TaskShareServices *services() const { return m_services; }
    // Replaces the services; for tests, before the first sheet. They must outlive the engine.
    void useServices(TaskShareServices *services);

    // Gives the sheet, or null without a window.
    Q_INVOKABLE QQuickItem *showSharePicker(QQuickItem *from, double taskId);
    Q_INVOKABLE QQuickItem *showEventShare(QQuickItem *from, double taskId);

signals:
    void servicesChanged();

private:
    QQuickItem *showSheet(QQuickItem *from, const QString &file, double taskId);

    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<DesktopHandlers> m_handlers;
    std::unique_ptr<ShareSheet> m_shareSheet;
    std::unique_ptr<FileSaveDialog> m_saveDialog;
    std::unique_ptr<TaskShareServices> m_own;
    TaskShareServices *m_services = nullptr;
};
