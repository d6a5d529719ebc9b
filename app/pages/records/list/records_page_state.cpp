#include "pages/records/list/records_page_state.h"

#include <QColor>
#include <QVariantMap>

#include "core/records/module_schema.h"
#include "providers/app_navigator.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/records_notifiers.h"

RecordsPageState::RecordsPageState(QObject *parent) : QObject(parent) {}

void RecordsPageState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void RecordsPageState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(providers.records().recordsModeProvider(), &ProviderNotifier::changed, this, &RecordsPageState::changed,
            Qt::UniqueConnection);
    emit changed();
}

QString RecordsPageState::mode() const
{
    return m_providers ? m_providers->records().recordsModeProvider()->modeName() : nameOf(RecordsMode::tasks);
}

QString RecordsPageState::subtitle() const
{
    return mode() == nameOf(RecordsMode::files) ? QStringLiteral("资料库 · 文件夹 · 到期办理 · 常用文件 · 录音仅存本机")
                                                : QStringLiteral("会议 · 外出 · 用章 · 物资 · 公文 · 专项事务一本账");
}

void RecordsPageState::setMode(const QString &mode)
{
    if (m_providers)
        m_providers->records().recordsModeProvider()->setModeName(mode);
}

QVariantList RecordsPageState::modules()
{
    // All six modules, labelled as in the tasks mode's subtitle; the schedule, which the
    // subtitle leaves out, by its module title.
    static const std::pair<WorkModule, const char16_t *> entries[] = {
        {WorkModule::meeting, u"会议"}, {WorkModule::trip, u"外出"},     {WorkModule::seal, u"用章"},
        {WorkModule::supply, u"物资"},  {WorkModule::document, u"公文"}, {WorkModule::schedule, u"日程"}};
    QVariantList out;
    for (const auto &[module, label] : entries) {
        const ModuleSchema &schema = kModuleSchemas[module];
        out.append(QVariantMap{{QStringLiteral("module"), nameOf(module)},
                               {QStringLiteral("label"), QString::fromUtf16(label)},
                               {QStringLiteral("title"), schema.moduleTitle},
                               {QStringLiteral("icon"), schema.icon},
                               {QStringLiteral("color"), QColor::fromRgba(schema.color)}});
    }
    return out;
}

void RecordsPageState::openModule(const QString &module)
{
    if (m_providers)
        m_providers->shell().navigator()->push(QStringLiteral("/module"), module);
}
