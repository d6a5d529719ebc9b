#include "pages/reports/weekly/weekly_template_dialog_state.h"

#include "core/platform/clipboard.h"
#include "core/reports/weekly_state.h"
#include "pages/reports/report_services.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

WeeklyTemplateDialogState::WeeklyTemplateDialogState(QObject *parent) : QObject(parent) {}

void WeeklyTemplateDialogState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers->reports().weeklyTemplateProvider());
}

void WeeklyTemplateDialogState::attach(WeeklyTemplateNotifier &notifier)
{
    m_notifier = &notifier;
    reload();
}

void WeeklyTemplateDialogState::reload()
{
    if (!m_notifier)
        return;
    m_opened = m_notifier->jsonText();
    m_text = m_opened;
    emit textChanged();
}

void WeeklyTemplateDialogState::setServices(ReportServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

void WeeklyTemplateDialogState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

bool WeeklyTemplateDialogState::save()
{
    if (!m_notifier)
        return false;
    if (const std::optional<QString> rejected = m_notifier->importFromText(m_text)) {
        emit toast(*rejected);
        return false;
    }
    emit toast(QStringLiteral("模板已保存并生效"));
    return true;
}

void WeeklyTemplateDialogState::copyJson()
{
    if (!m_services)
        return;
    m_services->clipboard().setText(m_text);
    emit toast(QStringLiteral("已复制到剪贴板（可粘贴到文件存档）"));
}

void WeeklyTemplateDialogState::pasteImport()
{
    const QString pasted = m_services ? m_services->clipboard().readText() : QString();
    if (pasted.trimmed().isEmpty()) {
        emit toast(QStringLiteral("剪贴板为空"));
        return;
    }
    setText(pasted);
    emit toast(QStringLiteral("已读入剪贴板 JSON，请检查后点「保存生效」"));
}

void WeeklyTemplateDialogState::restoreDefault()
{
    if (!m_notifier)
        return;
    m_notifier->restoreDefault();
    emit toast(QStringLiteral("已恢复默认模板"));
}
