#include "pages/reports/doc_tools/notify_template_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QSet>
#include <QStringList>
#include <QVariantList>

qint64 keyedListKey(const NotifyTemplateLine &line)
{
    return qint64(qHash(line.item.id));
}

QString notifyUnitSummary(const QList<NotifyTemplateUnit> &units)
{
    if (units.isEmpty())
        return QStringLiteral("（未录单位）");
    QStringList names;
    for (int i = 0; i < units.size() && i < 2; ++i)
        names.append(units[i].name);
    QString summary = names.join(QStringLiteral("、"));
    if (units.size() >= 3)
        summary += QStringLiteral(" 等");
    return summary;
}

QVariantMap notifyTemplateToMap(const NotifyTemplate &item)
{
    QVariantList units;
    for (const NotifyTemplateUnit &unit : item.units)
        units.append(QVariantMap{{QStringLiteral("name"), unit.name}, {QStringLiteral("contact"), unit.contact}});
    return {{QStringLiteral("id"), item.id}, {QStringLiteral("name"), item.name}, {QStringLiteral("units"), units}};
}

NotifyTemplate notifyTemplateFromMap(const QVariantMap &map)
{
    NotifyTemplate item{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("name")).toString(), {}};
    for (const QVariant &entry : map.value(QStringLiteral("units")).toList()) {
        const QVariantMap unit = entry.toMap();
        item.units.append(
            {unit.value(QStringLiteral("name")).toString(), unit.value(QStringLiteral("contact")).toString()});
    }
    return item;
}

QVariant NotifyTemplateLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const NotifyTemplateLine &line = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return line.item.id;
    case NameRole:
        return line.item.name;
    case CountRole:
        return line.countText;
    case SummaryRole:
        return line.summary;
    default:
        return {};
    }
}

QHash<int, QByteArray> NotifyTemplateLinesModel::roleNames() const
{
    return {{IdRole, "templateId"}, {NameRole, "name"}, {CountRole, "countText"}, {SummaryRole, "summary"}};
}

void NotifyTemplateLinesModel::replace(const QList<NotifyTemplate> &templates)
{
    QList<NotifyTemplateLine> lines;
    lines.reserve(templates.size());
    for (const NotifyTemplate &item : templates)
        lines.append({item, QStringLiteral("%1 家单位").arg(item.units.size()), notifyUnitSummary(item.units)});
    m_rows.replace(lines);
}

NotifyTemplateSheetState::NotifyTemplateSheetState(QObject *parent) : QObject(parent) {}

NotifyTemplateSheetState::~NotifyTemplateSheetState() = default;

void NotifyTemplateSheetState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void NotifyTemplateSheetState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    auto &stream = providers.reports().notifyTemplatesProvider();
    QPointer<ProviderContainer> container(&providers);
    m_editor = std::make_unique<StoredListEditor<NotifyTemplate>>(
        this, stream, [container](const QList<NotifyTemplate> &list) {
            if (!container)
                return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(std::runtime_error("closed")));
            QPointer<ProviderContainer> pushTo = container;
            return container->foundation().dbProvider().taskDao().saveNotifyTemplates(list).then([pushTo] {
                if (pushTo)
                    pushTo->sync().requestKvPush(kDocumentKey);
            });
        });
    connect(&stream, &ProviderNotifier::changed, this, &NotifyTemplateSheetState::refresh);
    refresh();
}

QList<NotifyTemplate> NotifyTemplateSheetState::shown() const
{
    QList<NotifyTemplate> list;
    for (const NotifyTemplateLine &line : m_lines.lines())
        list.append(line.item);
    return list;
}

void NotifyTemplateSheetState::refresh()
{
    if (!m_providers)
        return;
    m_lines.replace(m_providers->reports().notifyTemplatesProvider().valueOrEmpty());
    emit listChanged();
}

QVariantMap NotifyTemplateSheetState::templateAt(int row) const
{
    if (row < 0 || row >= m_lines.rowCount())
        return {};
    return notifyTemplateToMap(m_lines.lines()[row].item);
}

QString NotifyTemplateSheetState::removeQuestion(int row) const
{
    if (row < 0 || row >= m_lines.rowCount())
        return {};
    const NotifyTemplate &item = m_lines.lines()[row].item;
    return QStringLiteral("删除后不可恢复，确定删除「%1」（%2 家单位）？").arg(item.name).arg(item.units.size());
}

void NotifyTemplateSheetState::edit(StoredListEditor<NotifyTemplate>::Edit change, const QString &doneMessage)
{
    if (!m_editor)
        return;
    m_editor->apply(std::move(change), StoredListEditor<NotifyTemplate>::toasting(this, doneMessage));
}

void NotifyTemplateSheetState::saveTemplate(const QVariantMap &notifyTemplate)
{
    const NotifyTemplate item = notifyTemplateFromMap(notifyTemplate);
    if (item.id.isEmpty())
        return;
    edit([item](const QList<NotifyTemplate> &list) { return upsertNotifyTemplate(list, item); },
         QStringLiteral("模板「") + item.name + QStringLiteral("」已保存"));
}

void NotifyTemplateSheetState::removeTemplate(const QString &id, const QString &confirmedName)
{
    if (id.isEmpty())
        return;
    QString name = confirmedName;
    for (const NotifyTemplateLine &line : m_lines.lines()) {
        if (name.isEmpty() && line.item.id == id)
            name = line.item.name;
    }
    edit([id](const QList<NotifyTemplate> &list) { return removeNotifyTemplate(list, id); },
         QStringLiteral("已删除「") + name + QStringLiteral("」"));
}

QVariant NotifyUnitRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case NameRole:
        return row.name;
    case ContactRole:
        return row.contact;
    case KeyRole:
        return row.key;
    default:
        return {};
    }
}

QHash<int, QByteArray> NotifyUnitRowsModel::roleNames() const
{
    return {{NameRole, "unitName"}, {ContactRole, "contact"}, {KeyRole, "rowKey"}};
}

void NotifyUnitRowsModel::reset(const QList<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void NotifyUnitRowsModel::append(const Row &row)
{
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
}

void NotifyUnitRowsModel::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    endRemoveRows();
}

void NotifyUnitRowsModel::setText(int row, bool contact, const QString &text)
{
    if (row < 0 || row >= m_rows.size())
        return;
    (contact ? m_rows[row].contact : m_rows[row].name) = text;
}

void NotifyTemplateEditState::setSheet(NotifyTemplateSheetState *sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    emit formChanged();
}

void NotifyTemplateEditState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit formChanged();
}

QString NotifyTemplateEditState::snapshot() const
{
    QStringList parts{m_name.trimmed()};
    for (const NotifyUnitRowsModel::Row &row : m_units.rows()) {
        const QString name = row.name.trimmed();
        const QString contact = row.contact.trimmed();
        if (!name.isEmpty() || !contact.isEmpty())
            parts.append(name + QChar(1) + contact);
    }
    return parts.join(QChar(0));
}

void NotifyTemplateEditState::open(const QVariantMap &notifyTemplate)
{
    const NotifyTemplate item = notifyTemplateFromMap(notifyTemplate);
    m_id = item.id.isEmpty() ? std::nullopt : std::optional<QString>(item.id);
    m_name = item.name;
    QList<NotifyUnitRowsModel::Row> rows;
    for (const NotifyTemplateUnit &unit : item.units)
        rows.append({m_nextKey++, unit.name, unit.contact});
    if (rows.isEmpty())
        rows.append({m_nextKey++, QString(), QString()});
    m_units.reset(rows);
    m_initial = snapshot();
    emit formChanged();
}

void NotifyTemplateEditState::addUnitRow()
{
    m_units.append({m_nextKey++, QString(), QString()});
    emit formChanged();
}

void NotifyTemplateEditState::removeUnitRow(int row)
{
    m_units.remove(row);
    emit formChanged();
}

void NotifyTemplateEditState::setUnitName(int row, const QString &text)
{
    m_units.setText(row, false, text);
    emit formChanged();
}

void NotifyTemplateEditState::setUnitContact(int row, const QString &text)
{
    m_units.setText(row, true, text);
    emit formChanged();
}

QVariantMap NotifyTemplateEditState::save()
{
    const QList<NotifyTemplate> existing = m_sheet ? m_sheet->shown() : m_existing;
    if (const std::optional<QString> refusal = validateTemplateName(m_name, existing, m_id)) {
        emit toast(*refusal, kToastErrorIcon);
        return {};
    }
    NotifyTemplate item;
    static const SystemClock wallClock;
    const ProviderContainer *providers = m_sheet ? m_sheet->providers() : nullptr;
    item.id = m_id ? *m_id : NotifyTemplate::newId(providers ? providers->foundation().clock() : wallClock);
    item.name = m_name.trimmed();
    QSet<QString> seen;
    for (const NotifyUnitRowsModel::Row &row : m_units.rows()) {
        const QString name = row.name.trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        item.units.append({name, row.contact.trimmed()});
    }
    return notifyTemplateToMap(item);
}
