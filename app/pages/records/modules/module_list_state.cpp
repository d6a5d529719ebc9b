#include "pages/records/modules/module_list_state.h"

#include "core/db/module_items_table.h"
#include "core/records/module_detail.h"
#include "core/records/module_form.h"
#include "core/records/module_schema.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

QList<ModuleRowLine> moduleRowLines(const std::vector<ModuleItem> &records, const QSet<qint64> &demoIds)
{
    QList<ModuleRowLine> lines;
    lines.reserve(qsizetype(records.size()));
    for (const ModuleItem &record : records)
        lines.append({record.id(), record.module(), record.title(), record.date(), record.detail(),
                      demoIds.contains(record.id())});
    return lines;
}

namespace {

ModuleValues detailOf(const ModuleRowLine &line)
{
    return line.detail.isEmpty() ? ModuleValues() : moduleDetailOf(line.detail);
}

}  // namespace

QString moduleRowSummary(const ModuleRowLine &line)
{
    return kModuleSchemas[line.module].summaryOf(detailOf(line));
}

QString moduleRowDateText(const ModuleRowLine &line)
{
    return fmtMd(line.date) + QLatin1Char(' ') + line.date.toString(QStringLiteral("HH:mm"));
}

QStringList moduleRowSearchTexts(const ModuleRowLine &line)
{
    const ModuleSchema &schema = kModuleSchemas[line.module];
    const ModuleValues detail = detailOf(line);
    QStringList texts;
    texts.reserve(schema.searchKeys.size() + 1);
    texts << line.title.toLower();
    for (const QString &key : schema.searchKeys)
        texts << detail.value(key).toLower();
    return texts;
}

QVariant ModuleRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ModuleRowLine &line = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return line.id;
    case TitleRole:
        return line.title;
    case SummaryRole: {
        auto cached = m_summaries.constFind(line.id);
        if (cached != m_summaries.constEnd() && cached->first == line.detail)
            return cached->second;
        const QString summary = moduleRowSummary(line);
        m_summaries.insert(line.id, {line.detail, summary});
        return summary;
    }
    case DateTextRole:
        return moduleRowDateText(line);
    case DemoRole:
        return line.demo;
    default:
        return {};
    }
}

QHash<int, QByteArray> ModuleRowsModel::roleNames() const
{
    return {{IdRole, "recordId"},
            {TitleRole, "title"},
            {SummaryRole, "summary"},
            {DateTextRole, "dateText"},
            {DemoRole, "demo"}};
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
    m_recordsConnection =
        connect(&m_providers->records().moduleItemsProvider(m_module), &ProviderNotifier::changed, this, update);
    m_demoConnection =
        connect(&m_providers->account().guestDemoModuleIdsProvider(), &ProviderNotifier::changed, this, update);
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
    const auto &records = m_providers->records().moduleItemsProvider(m_module).valueOrEmpty();
    m_all = moduleRowLines(records, m_providers->account().guestDemoModuleIdsProvider().value());
    m_searchTexts.clear();
    apply();
}

void ModuleListState::apply()
{
    const QString q = m_query.trimmed().toLower();
    if (q.isEmpty()) {
        m_rows.replace(m_all);
    } else {
        if (m_searchTexts.size() != m_all.size()) {
            m_searchTexts.clear();
            m_searchTexts.reserve(m_all.size());
            for (const ModuleRowLine &line : std::as_const(m_all))
                m_searchTexts.append(moduleRowSearchTexts(line));
        }
        QList<ModuleRowLine> shown;
        for (qsizetype i = 0; i < m_all.size(); ++i) {
            if (moduleQueryMatches(m_searchTexts[i], q))
                shown.append(m_all[i]);
        }
        m_rows.replace(shown);
    }
    emit listChanged();
}
