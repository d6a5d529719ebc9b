#include "pages/records/module_list_state.h"

#include "core/db/module_items_table.h"
#include "core/records/module_detail.h"
#include "core/records/module_form.h"
#include "core/records/module_schema.h"
#include "core/utils/date_utils.h"
#include "pages/shell/page_providers.h"
#include "providers/provider_container.h"

QList<ModuleRowLine> moduleRowLines(const std::vector<ModuleItem> &records, const QSet<qint64> &demoIds)
{
    QList<ModuleRowLine> lines;
    lines.reserve(qsizetype(records.size()));
    for (const ModuleItem &record : records) {
        const ModuleSchema &schema = kModuleSchemas[record.module()];
        const ModuleValues detail = record.detail().isEmpty() ? ModuleValues() : moduleDetailOf(record);
        ModuleRowLine line;
        line.id = record.id();
        line.title = record.title();
        line.summary = schema.summaryOf(detail);
        line.dateText = fmtMd(record.date()) + QLatin1Char(' ') + record.date().toString(QStringLiteral("HH:mm"));
        line.demo = demoIds.contains(record.id());
        line.searchTexts.reserve(schema.searchKeys.size() + 1);
        line.searchTexts << record.title().toLower();
        for (const QString &key : schema.searchKeys)
            line.searchTexts << detail.value(key).toLower();
        lines.append(std::move(line));
    }
    return lines;
}

QVariant ModuleRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ModuleRowLine &line = m_rows[index.row()];
    switch (role) {
    case IdRole: return line.id;
    case TitleRole: return line.title;
    case SummaryRole: return line.summary;
    case DateTextRole: return line.dateText;
    case DemoRole: return line.demo;
    default: return {};
    }
}

QHash<int, QByteArray> ModuleRowsModel::roleNames() const
{
    return {{IdRole, "recordId"}, {TitleRole, "title"}, {SummaryRole, "summary"}, {DateTextRole, "dateText"}, {DemoRole, "demo"}};
}

ModuleListState::ModuleListState(QObject *parent) : QObject(parent) {}

void ModuleListState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void ModuleListState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    listen();
}

void ModuleListState::listen()
{
    if (!m_providers)
        return;
    disconnect(m_recordsConnection);
    disconnect(m_demoConnection);
    const auto update = [this] { rebuild(); };
    m_recordsConnection = connect(&m_providers->moduleItemsProvider(m_module), &ProviderNotifier::changed, this, update);
    m_demoConnection = connect(&m_providers->guestDemoModuleIdsProvider(), &ProviderNotifier::changed, this, update);
    rebuild();
}

void ModuleListState::setModule(const QString &name)
{
    const std::optional<WorkModule> module = enumFromName<WorkModule>(name);
    if (!module || *module == m_module)
        return;
    m_module = *module;
    emit moduleChanged();
    listen();
}

QString ModuleListState::moduleTitle() const
{
    return kModuleSchemas[m_module].moduleTitle;
}

QString ModuleListState::moduleIcon() const
{
    return kModuleSchemas[m_module].icon;
}

QColor ModuleListState::moduleColor() const
{
    return QColor::fromRgba(kModuleSchemas[m_module].color);
}

QString ModuleListState::searchHint() const
{
    return QStringLiteral("搜索") + moduleTitle() + QStringLiteral("…");
}

void ModuleListState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    apply();
}

QString ModuleListState::countText() const
{
    if (searching())
        return QStringLiteral("匹配 %1 / %2 条").arg(m_rows.rowCount()).arg(total());
    return QStringLiteral("共 %1 条").arg(total());
}

QString ModuleListState::pageSubtitle() const
{
    return QStringLiteral("共 %1 条 · 按时间倒序").arg(total());
}

QString ModuleListState::emptyTitle() const
{
    return searching() ? QStringLiteral("没有匹配的记录") : QStringLiteral("还没有记录");
}

QString ModuleListState::emptyHint() const
{
    return searching() ? QStringLiteral("换个关键词试试")
                       : QStringLiteral("点右上「+」或下方按钮，新建第一条") + moduleTitle() + QStringLiteral("记录");
}

QString ModuleListState::createLabel() const
{
    return QStringLiteral("新建") + moduleTitle() + QStringLiteral("记录");
}

void ModuleListState::rebuild()
{
    if (!m_providers)
        return;
    const auto &records = m_providers->moduleItemsProvider(m_module).valueOrEmpty();
    m_all = moduleRowLines(records, m_providers->guestDemoModuleIdsProvider().value());
    apply();
}

void ModuleListState::apply()
{
    const QString q = m_query.trimmed().toLower();
    if (q.isEmpty()) {
        m_rows.replace(m_all);
    } else {
        QList<ModuleRowLine> shown;
        for (const ModuleRowLine &line : std::as_const(m_all)) {
            if (moduleQueryMatches(line.searchTexts, q))
                shown.append(line);
        }
        m_rows.replace(shown);
    }
    emit listChanged();
}
