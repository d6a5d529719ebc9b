#include "pages/reports/report_services.h"

#include "design_system/window_sheet.h"

#include "core/platform/device_error.h"
#include "core/platform/file_open_picker.h"
#include "design_system/app_toast.h"
#include "design_system/module_singleton.h"
#include "pages/reports/doc_tools/doc_template_panel_state.h"
#include "pages/reports/doc_tools/notify_template_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "core/platform/future_settled.h"
#include "providers/settle_future.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_share_sheet.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

#include <exception>
#include <QMetaType>
#include <QVariant>

namespace {

void toastOn(QQmlEngine *engine, const QString &message, const QString &icon)
{
    if (AppToast *toast = AppToast::of(engine))
        toast->show(message, AppToast::Options{icon, {}, {}});
}

}  // namespace

ReportScreens::ReportScreens(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_filePicker(std::make_unique<QtFileOpenPicker>()),
      m_saveDialog(std::make_unique<QtFileSaveDialog>()), m_clipboard(std::make_unique<QtClipboard>()),
      m_services(std::make_unique<ReportServices>(*m_saveDialog, *m_clipboard))
{
    m_services->setFilePicker(m_filePicker.get());
}

ReportScreens::~ReportScreens() = default;

ReportScreens *ReportScreens::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new ReportScreens(qmlEngine);
}

ReportScreens *ReportScreens::of(QQmlEngine *engine)
{
    return ledraSingleton<ReportScreens>(engine, "ReportScreens");
}

QQuickItem *ReportScreens::showSheet(QQuickItem *from, const QString &file, QVariantMap properties)
{
    if (!from || !from->window())
        return nullptr;
    properties.insert(QStringLiteral("services"), QVariant::fromValue(services()));
    return showWindowSheet(m_engine, from, QStringLiteral("pages/reports/doc_tools/") + file, properties);
}

void ReportScreens::startDocTaskExtract(QQuickItem *from)
{
    ReportServices *used = services();
    if (!from || !used || !used->filePicker())
        return;
    QPointer<QQuickItem> caller(from);
    QFuture<std::optional<PickedFile>> picked = used->filePicker()->pickFile(PickKind::documents);
    whenSettled(picked, this, [this, caller, picked]() mutable {
        std::optional<PickedFile> file;
        try {
            file = picked.result();
        } catch (const DeviceError &error) {
            // The picker reads the chosen file itself: its DeviceError is a file that could
            // not be read; anything else is the dialog failing.
            reportPickFailure(caller, QStringLiteral("[P-95] 读文件失败: "), QStringLiteral("文件读取失败："),
                              error.message());
            return;
        } catch (...) {
            reportPickFailure(caller, QStringLiteral("[P-95] 选文件失败: "), QStringLiteral("文件选择失败："),
                              failureText(std::current_exception()));
            return;
        }
        if (!file || !caller)
            return;
        showDocTaskExtract(caller, file->name, file->bytes);
    });
}

void ReportScreens::reportPickFailure(const QPointer<QQuickItem> &caller, const QString &logLine,
                                      const QString &toastPrefix, const QString &error)
{
    qDebug().noquote() << logLine + error;
    if (caller)
        toastOn(m_engine, toastPrefix + error, kToastErrorIcon);
}

QQuickItem *ReportScreens::showDocTaskExtract(QQuickItem *from, const QString &fileName, const QByteArray &bytes)
{
    return showSheet(from, QStringLiteral("DocTaskExtractSheet.qml"),
                     {{QStringLiteral("fileName"), fileName}, {QStringLiteral("fileBytes"), bytes}});
}

QQuickItem *ReportScreens::showDocTemplateGenerate(QQuickItem *from, const QVariantMap &docTemplate)
{
    return showSheet(from, QStringLiteral("DocTemplateGenerateSheet.qml"),
                     {{QStringLiteral("docTemplate"), docTemplate}});
}

QQuickItem *ReportScreens::showDocTemplateEdit(QQuickItem *from, DocTemplatePanelState *panel,
                                               const QVariantMap &docTemplate)
{
    return showSheet(
        from, QStringLiteral("DocTemplateEditSheet.qml"),
        {{QStringLiteral("panel"), QVariant::fromValue(panel)}, {QStringLiteral("docTemplate"), docTemplate}});
}

QQuickItem *ReportScreens::showNotifyTemplateEdit(QQuickItem *from, NotifyTemplateSheetState *sheet,
                                                  const QVariantMap &notifyTemplate)
{
    return showSheet(
        from, QStringLiteral("NotifyTemplateEditSheet.qml"),
        {{QStringLiteral("sheet"), QVariant::fromValue(sheet)}, {QStringLiteral("notifyTemplate"), notifyTemplate}});
}

QQuickItem *ReportScreens::showNotifyTemplates(QQuickItem *from, const QJSValue &onApply)
{
    QQuickItem *sheet = showSheet(from, QStringLiteral("NotifyTemplateSheet.qml"), {});
    if (sheet && onApply.isCallable()) {
        QJSValue callback = onApply;
        connect(sheet, SIGNAL(applied(QVariant)), this, SLOT(deliverApplied(QVariant)));
        m_applyCallbacks.insert(sheet, callback);
        connect(sheet, &QObject::destroyed, this, [this, sheet] { m_applyCallbacks.remove(sheet); });
    }
    return sheet;
}

void ReportScreens::deliverApplied(const QVariant &notifyTemplate)
{
    auto *sheet = qobject_cast<QQuickItem *>(sender());
    QJSValue callback = m_applyCallbacks.value(sheet);
    if (!callback.isCallable() || !m_engine)
        return;
    // A template handed over from QML arrives as a script value; give the callback a plain object.
    QVariant value = notifyTemplate;
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    callback.call({m_engine->toScriptValue(value.toMap())});
}

void ReportScreens::announceGeneratedTasks(int count)
{
    AppToast *toast = AppToast::of(m_engine);
    if (!toast)
        return;
    QPointer<ProviderContainer> providers(installedProviders(m_engine.data()));
    toast->show(QStringLiteral("已生成 %1 个任务").arg(count),
                AppToast::Options{QStringLiteral("task_alt"), QStringLiteral("去查看"), [providers] {
                                      if (providers)
                                          TabIndexNotifier::of(*providers).setIndex(0);
                                  }});
}
