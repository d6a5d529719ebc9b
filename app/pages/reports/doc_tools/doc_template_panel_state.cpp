#include "pages/reports/doc_tools/doc_template_panel_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QStringList>
#include <QFuture>
#include <exception>
#include <stdexcept>

namespace {

const QString kRedHead = QStringLiteral("红头文件");

}  // namespace

qint64 keyedListKey(const DocTemplateCard &card)
{
    return qint64(qHash(card.item.id));
}

QString docTemplateSummary(const QString &body)
{
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return QStringLiteral("（空骨架）");
}

QVariantMap docTemplateToMap(const DocTemplate &item)
{
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("cat"), item.cat},
            {QStringLiteral("body"), item.body}};
}

DocTemplate docTemplateFromMap(const QVariantMap &map)
{
    return DocTemplate{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("name")).toString(),
                       map.value(QStringLiteral("cat")).toString(), map.value(QStringLiteral("body")).toString()};
}

QVariant DocTemplateCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DocTemplateCard &card = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return card.item.id;
    case NameRole:
        return card.item.name;
    case CategoryRole:
        return card.item.cat;
    case SummaryRole:
        return card.summary;
    case RedRole:
        return card.red;
    default:
        return {};
    }
}

QHash<int, QByteArray> DocTemplateCardsModel::roleNames() const
{
    return {{IdRole, "templateId"},
            {NameRole, "name"},
            {CategoryRole, "category"},
            {SummaryRole, "summary"},
            {RedRole, "red"}};
}

void DocTemplateCardsModel::replace(const QList<DocTemplate> &templates)
{
    QList<DocTemplateCard> cards;
    cards.reserve(templates.size());
    for (const DocTemplate &item : templates)
        cards.append({item, docTemplateSummary(item.body), item.cat == kRedHead});
    m_rows.replace(cards);
}

DocTemplatePanelState::DocTemplatePanelState(QObject *parent) : QObject(parent) {}

DocTemplatePanelState::~DocTemplatePanelState() = default;

void DocTemplatePanelState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DocTemplatePanelState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    auto &stream = providers.reports().docTemplatesProvider();
    QPointer<ProviderContainer> container(&providers);
    m_editor =
        std::make_unique<StoredListEditor<DocTemplate>>(this, stream, [container](const QList<DocTemplate> &list) {
            if (!container)
                return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(std::runtime_error("closed")));
            QPointer<ProviderContainer> pushTo = container;
            return container->foundation().dbProvider().taskDao().saveDocTemplates(list).then([pushTo] {
                if (pushTo)
                    pushTo->sync().requestKvPush(kDocumentKey);
            });
        });
    connect(&stream, &ProviderNotifier::changed, this, &DocTemplatePanelState::refresh);
    refresh();
}

bool DocTemplatePanelState::ready() const
{
    return m_editor && m_editor->ready();
}

QList<DocTemplate> DocTemplatePanelState::shown() const
{
    QList<DocTemplate> list;
    for (const DocTemplateCard &card : m_cards.cards())
        list.append(card.item);
    return list;
}

void DocTemplatePanelState::refresh()
{
    if (!m_providers)
        return;
    auto &stream = m_providers->reports().docTemplatesProvider();
    m_cards.replace(stream.hasValue() ? *stream.latest() : builtinDocTemplates());
    emit listChanged();
}

QString DocTemplatePanelState::countText() const
{
    return QStringLiteral("共 %1 个模板").arg(m_cards.rowCount());
}

QVariantMap DocTemplatePanelState::templateAt(int row) const
{
    if (row < 0 || row >= m_cards.rowCount())
        return {};
    return docTemplateToMap(m_cards.cards()[row].item);
}

QString DocTemplatePanelState::removeQuestion(int row) const
{
    if (row < 0 || row >= m_cards.rowCount())
        return {};
    return QStringLiteral("删除后不可恢复，确定删除「") + m_cards.cards()[row].item.name + QStringLiteral("」？");
}

void DocTemplatePanelState::edit(StoredListEditor<DocTemplate>::Edit change, const QString &doneMessage)
{
    if (!m_editor)
        return;
    m_editor->apply(std::move(change), StoredListEditor<DocTemplate>::toasting(this, doneMessage));
}

void DocTemplatePanelState::saveTemplate(const QVariantMap &docTemplate)
{
    const DocTemplate item = docTemplateFromMap(docTemplate);
    if (item.id.isEmpty())
        return;
    edit([item](const QList<DocTemplate> &list) { return upsertDocTemplate(list, item); },
         QStringLiteral("模板「") + item.name + QStringLiteral("」已保存"));
}

void DocTemplatePanelState::removeTemplate(const QString &id, const QString &confirmedName)
{
    if (id.isEmpty())
        return;
    QString name = confirmedName;
    for (const DocTemplateCard &card : m_cards.cards()) {
        if (name.isEmpty() && card.item.id == id)
            name = card.item.name;
    }
    edit([id](const QList<DocTemplate> &list) { return removeDocTemplate(list, id); },
         QStringLiteral("已删除「") + name + QStringLiteral("」"));
}

void DocTemplateEditState::setPanel(DocTemplatePanelState *panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    emit formChanged();
}

void DocTemplateEditState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit formChanged();
}

void DocTemplateEditState::setBody(const QString &body)
{
    if (m_body == body)
        return;
    m_body = body;
    emit formChanged();
}

void DocTemplateEditState::setCategory(const QString &category)
{
    if (m_cat == category)
        return;
    m_cat = category;
    emit formChanged();
}

QStringList DocTemplateEditState::categories()
{
    return {kRedHead,
            QStringLiteral("通知"),
            QStringLiteral("会议"),
            QStringLiteral("要点"),
            QStringLiteral("台账"),
            QStringLiteral("其他")};
}

QString DocTemplateEditState::snapshot() const
{
    return m_name + QChar(0) + m_cat + QChar(0) + m_body;
}

void DocTemplateEditState::open(const QVariantMap &docTemplate)
{
    const DocTemplate item = docTemplateFromMap(docTemplate);
    m_id = item.id.isEmpty() ? std::nullopt : std::optional<QString>(item.id);
    m_name = item.name;
    m_body = item.body;
    m_cat = item.cat;
    if (!m_id || m_cat.isEmpty())
        m_cat = QStringLiteral("通知");
    m_initial = snapshot();
    emit formChanged();
}

QVariantMap DocTemplateEditState::save()
{
    const QList<DocTemplate> existing = m_panel ? m_panel->shown() : m_existing;
    std::optional<QString> refusal = validateDocTemplateName(m_name, existing, m_id);
    if (!refusal)
        refusal = validateDocTemplateBody(m_body);
    if (refusal) {
        emit toast(*refusal, kToastErrorIcon);
        return {};
    }
    static const SystemClock wallClock;
    const ProviderContainer *providers = m_panel ? m_panel->providers() : nullptr;
    const QString id = m_id ? *m_id : DocTemplate::newId(providers ? providers->foundation().clock() : wallClock);
    return docTemplateToMap(DocTemplate{id, m_name.trimmed(), m_cat, m_body});
}
