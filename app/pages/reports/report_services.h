#pragma once

#include "app_export.h"
#include "pages/reports/doc_tools/doc_template_panel_state.h"
#include "pages/reports/doc_tools/notify_template_state.h"

#include <QObject>
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clipboard;
class FileOpenPicker;
class FileSaveDialog;
class QQuickItem;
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
    // The open-file dialog of the document tools; null until one is given.
    FileOpenPicker *filePicker() const { return m_filePicker; }
    void setFilePicker(FileOpenPicker *picker) { m_filePicker = picker; }

private:
    FileSaveDialog &m_saveDialog;
    Clipboard &m_clipboard;
    FileOpenPicker *m_filePicker = nullptr;
};

// The program's report services: the `ReportScreens` singleton of the Ledra module, one per
// engine, over the Qt dialogs and the system clipboard. Pages default to its services. It also
// opens the document tools' sheets over the window of the item that asks:
//   ReportScreens.startDocTaskExtract(someItem)       // pick a document, then review its tasks
//   ReportScreens.showDocTemplateGenerate(someItem, template)
//   ReportScreens.showNotifyTemplates(someItem, function(template) { ... })
class LEDRA_APP_EXPORT ReportScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ReportServices *services READ services CONSTANT)

public:
    explicit ReportScreens(QQmlEngine *engine, QObject *parent = nullptr);
    ~ReportScreens() override;

    static ReportScreens *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The engine's instance, made on first use.
    static ReportScreens *of(QQmlEngine *engine);

    ReportServices *services() const { return m_used ? m_used.data() : m_services.get(); }
    // Replaces the services of the sheets opened from here (tests: fake dialogs).
    void useServices(ReportServices *services) { m_used = services; }

    // Asks for one document (txt, md, markdown, docx, pdf) and opens the extraction sheet over
    // it. A failed pick or read is toasted while `from` still exists; a cancel does nothing.
    Q_INVOKABLE void startDocTaskExtract(QQuickItem *from);
    // template: {id, name, cat, body}. Gives the sheet, or null without a window.
    Q_INVOKABLE QQuickItem *showDocTemplateGenerate(QQuickItem *from, const QVariantMap &docTemplate);
    // The edit sheets of the two template lists; an empty template map makes a new one.
    Q_INVOKABLE QQuickItem *showDocTemplateEdit(QQuickItem *from, DocTemplatePanelState *panel,
                                                const QVariantMap &docTemplate);
    Q_INVOKABLE QQuickItem *showNotifyTemplateEdit(QQuickItem *from, NotifyTemplateSheetState *sheet,
                                                   const QVariantMap &notifyTemplate);
    // onApply is called with the chosen template ({id, name, units: [{name, contact}]}) after
    // the sheet has closed.
    Q_INVOKABLE QQuickItem *showNotifyTemplates(QQuickItem *from, const QJSValue &onApply = QJSValue());
    // The toast after tasks were created from a document, whose action opens the task tab.
    Q_INVOKABLE void announceGeneratedTasks(int count);

    // Opens the extraction sheet over a picked document.
    QQuickItem *showDocTaskExtract(QQuickItem *from, const QString &fileName, const QByteArray &bytes);

private slots:
    void deliverApplied(const QVariant &notifyTemplate);

private:
    QQuickItem *showSheet(QQuickItem *from, const QString &file, QVariantMap properties);
    void reportPickFailure(const QPointer<QQuickItem> &caller, const QString &logLine, const QString &toastPrefix,
                           const QString &error);

    QPointer<QQmlEngine> m_engine;
    QPointer<ReportServices> m_used;
    QHash<QObject *, QJSValue> m_applyCallbacks;
    std::unique_ptr<FileOpenPicker> m_filePicker;
    std::unique_ptr<FileSaveDialog> m_saveDialog;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<ReportServices> m_services;
};
