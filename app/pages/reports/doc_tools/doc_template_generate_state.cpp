#include "pages/reports/doc_tools/doc_template_generate_state.h"

#include "core/platform/app_paths.h"
#include "core/reports/docx_save.h"
#include "core/reports/word_export.h"
#include "design_system/app_toast.h"
#include "pages/reports/doc_tools/doc_template_panel_state.h"
#include "pages/reports/report_services.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QtDebug>

QString docPlaceholderHint(const QString &name)
{
    static const QHash<QString, QString> hints{
        {QStringLiteral("标题"), QStringLiteral("文件标题（如：关于××工作的通知）")},
        {QStringLiteral("编号"), QStringLiteral("发文字号（如：×政办发〔2026〕12号）")},
        {QStringLiteral("日期"), QStringLiteral("成文日期")},
        {QStringLiteral("单位"), QStringLiteral("落款单位")},
        {QStringLiteral("内容"), QStringLiteral("正文内容（可多段，换行分段）")},
        {QStringLiteral("时间"), QStringLiteral("会议/活动时间")},
        {QStringLiteral("地点"), QStringLiteral("会议/活动地点")},
        {QStringLiteral("参会单位"), QStringLiteral("参会单位与人员（可多段）")},
        {QStringLiteral("议程"), QStringLiteral("议程安排（可多段）")},
        {QStringLiteral("要点"), QStringLiteral("任务要点（可多段）")},
        {QStringLiteral("签到表"), QStringLiteral("签到表（导出 Word 自动生成表格，无需填写）")},
    };
    return hints.value(name, name);
}

bool isMultiLinePlaceholder(const QString &name)
{
    return name == QStringLiteral("内容") || name == QStringLiteral("要点") || name == QStringLiteral("议程")
           || name == QStringLiteral("参会单位");
}

QString exportErrorForToast(const QString &error)
{
    return error.size() > 120 ? error.left(120) : error;
}

void appendDocxErrorLog(const QString &path, const QDateTime &at, int micros, const QString &error)
{
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString stamp = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (micros % 1000 != 0)
        stamp += QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
    log.write((stamp + QLatin1Char(' ') + error + QLatin1Char('\n')).toUtf8());
}

DocTemplateGenerateState::DocTemplateGenerateState(QObject *parent) : QObject(parent) {}

void DocTemplateGenerateState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DocTemplateGenerateState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    seed();
}

void DocTemplateGenerateState::setServices(ReportServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

QVariantMap DocTemplateGenerateState::docTemplate() const
{
    return docTemplateToMap(m_template);
}

void DocTemplateGenerateState::setDocTemplate(const QVariantMap &docTemplate)
{
    m_template = docTemplateFromMap(docTemplate);
    seed();
}

void DocTemplateGenerateState::seed()
{
    m_names = extractDocPlaceholders(m_template.body);
    const QString org = m_providers ? m_providers->account().authStateProvider()->org() : QString();
    const QDate today = m_providers ? m_providers->foundation().clock().now().date() : QDate::currentDate();
    const DocPlaceholderValues defaults = defaultDocPlaceholderValues(m_names, org, today);
    m_initial.clear();
    for (const QString &name : std::as_const(m_names))
        m_initial.append(defaults.value(name));
    m_values = m_initial;
    emit formChanged();
    emit valuesChanged();
}

QString DocTemplateGenerateState::note() const
{
    return m_template.cat.trimmed() == QStringLiteral("红头文件")
               ? QStringLiteral("红头版式：文头 / 发文字号 / 红线自动排版，导出 Word 即用")
               : QStringLiteral("按模板版式导出 Word · 填空后点「导出 Word」");
}

QVariantList DocTemplateGenerateState::fields() const
{
    QVariantList out;
    for (int i = 0; i < m_names.size(); ++i) {
        const QString &name = m_names[i];
        out.append(QVariantMap{{QStringLiteral("name"), name},
                               {QStringLiteral("label"), QStringLiteral("{{") + name + QStringLiteral("}}")},
                               {QStringLiteral("hint"), docPlaceholderHint(name)},
                               {QStringLiteral("multiline"), isMultiLinePlaceholder(name)},
                               {QStringLiteral("value"), m_initial.value(i)}});
    }
    return out;
}

DocPlaceholderValues DocTemplateGenerateState::valueMap() const
{
    DocPlaceholderValues values;
    for (int i = 0; i < m_names.size(); ++i)
        values.insert(m_names[i], m_values.value(i));
    return values;
}

QString DocTemplateGenerateState::preview() const
{
    QString text = renderDocPreview(m_template.body, valueMap());
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

void DocTemplateGenerateState::setValue(int index, const QString &text)
{
    if (index < 0 || index >= m_values.size() || m_values[index] == text)
        return;
    m_values[index] = text;
    emit valuesChanged();
}

QString DocTemplateGenerateState::errorLogPath() const
{
    return QDir(AppPaths::tempDir()).filePath(QStringLiteral("docx_err.log"));
}

void DocTemplateGenerateState::setExporting(bool exporting)
{
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}

void DocTemplateGenerateState::exportWord()
{
    if (m_exporting)
        return;
    if (!m_services) {
        emit toast(QStringLiteral("导出失败：无法打开保存对话框"), kToastErrorIcon);
        return;
    }
    setExporting(true);
    const QByteArray bytes = buildTemplateDocxBytes(m_template.body, m_template.cat, m_template.name, valueMap());
    const QDateTime now = m_providers ? m_providers->foundation().clock().now() : QDateTime::currentDateTime();
    const QString fileName = docTemplateFileName(m_template.name, now.date());
    settleFuture(
        saveDocxBytes(m_services->saveDialog(), bytes, fileName, QStringLiteral("导出文档 Word")), this,
        [this](const std::optional<QString> &path) {
            if (!m_open)
                return;
            setExporting(false);
            if (!path) {
                emit toast(QStringLiteral("已取消导出"), kToastSuccessIcon);
                return;
            }
            emit toast(QStringLiteral("已导出：") + *path, kToastSuccessIcon);
            emit exported(*path);
        },
        [this](const QString &error) {
            const qint64 micros = m_providers ? m_providers->foundation().clock().nowMicros()
                                              : QDateTime::currentMSecsSinceEpoch() * 1000;
            appendDocxErrorLog(errorLogPath(), QDateTime::fromMSecsSinceEpoch(micros / 1000), int(micros % 1'000'000),
                               error);
            qDebug().noquote() << QStringLiteral("[DOCX-ERR] ") + error;
            if (!m_open)
                return;
            setExporting(false);
            emit toast(QStringLiteral("导出失败：") + exportErrorForToast(error), kToastErrorIcon);
        });
}
