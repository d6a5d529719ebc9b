#include "pages/records/modules/module_form_model.h"

#include "core/records/module_form.h"

QString moduleFieldTypeName(ModuleFieldType type)
{
    switch (type) {
    case ModuleFieldType::text:
        return QStringLiteral("text");
    case ModuleFieldType::multiline:
        return QStringLiteral("multiline");
    case ModuleFieldType::datetime:
        return QStringLiteral("datetime");
    case ModuleFieldType::date:
        return QStringLiteral("date");
    case ModuleFieldType::time:
        return QStringLiteral("time");
    case ModuleFieldType::select:
        return QStringLiteral("select");
    case ModuleFieldType::positiveInt:
        return QStringLiteral("positiveInt");
    case ModuleFieldType::category:
        return QStringLiteral("category");
    }
    return QStringLiteral("text");
}

namespace {

QString placeholderOf(ModuleFieldType type)
{
    switch (type) {
    case ModuleFieldType::datetime:
        return QStringLiteral("选择日期与时间");
    case ModuleFieldType::date:
        return QStringLiteral("选择日期");
    case ModuleFieldType::time:
        return QStringLiteral("HH:mm");
    default:
        return QString();
    }
}

}  // namespace

int ModuleFormModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ModuleFormModel::data(const QModelIndex &index, int role) const
{
    if (!m_schema || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const ModuleFieldDef &field = m_schema->fields[index.row()];
    const Row &row = m_rows[index.row()];
    switch (role) {
    case KeyRole:
        return field.key;
    case LabelRole:
        return field.label;
    case TypeRole:
        return moduleFieldTypeName(field.fieldType);
    case RequiredRole:
        return field.required;
    case HintRole:
        return field.hintText();
    case OptionsRole:
        return field.options;
    case ValueRole:
        return row.value;
    case DisplayRole: {
        if (row.value.isEmpty())
            return placeholderOf(field.fieldType);
        return formatModuleValue(field, row.value);
    }
    case ErrorRole:
        return row.error;
    case ErrorRoomRole:
        return row.errorRoom;
    case ShownRole:
        return row.shown;
    case CounterRole: {
        const bool typed = field.fieldType == ModuleFieldType::text || field.fieldType == ModuleFieldType::multiline
                           || field.fieldType == ModuleFieldType::category;
        const qsizetype most = moduleFieldMaxLength(field);
        if (!typed || row.value.size() * 5 < most * 4)
            return QString();
        return QStringLiteral("%1/%2").arg(row.value.size()).arg(most);
    }
    case OverLimitRole:
        return row.value.size() > moduleFieldMaxLength(field);
    default:
        return {};
    }
}

QHash<int, QByteArray> ModuleFormModel::roleNames() const
{
    return {{KeyRole, "fieldKey"},        {LabelRole, "label"},     {TypeRole, "fieldType"},
            {RequiredRole, "required"},   {HintRole, "hint"},       {OptionsRole, "options"},
            {ValueRole, "value"},         {DisplayRole, "display"}, {ErrorRole, "error"},
            {ErrorRoomRole, "errorRoom"}, {ShownRole, "shown"},     {CounterRole, "counter"},
            {OverLimitRole, "overLimit"}};
}

ModuleFormModel::Row ModuleFormModel::rowFor(const ModuleFieldDef &field, const ModuleValues &values,
                                             const QHash<QString, QString> &errors,
                                             const QHash<QString, QString> &errorRooms) const
{
    return Row{values.value(field.key), errors.value(field.key), errorRooms.value(field.key), field.shownFor(values)};
}

void ModuleFormModel::reset(const ModuleSchema *schema, const ModuleValues &values)
{
    beginResetModel();
    m_schema = schema;
    m_rows.clear();
    if (schema) {
        // Visibility follows the trimmed values, as the save does.
        ModuleValues trimmed;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            trimmed.insert(it.key(), it.value().trimmed());
        for (const ModuleFieldDef &field : schema->fields) {
            Row row = rowFor(field, trimmed, {}, {});
            row.value = values.value(field.key);
            m_rows.append(row);
        }
    }
    endResetModel();
}

void ModuleFormModel::update(const ModuleValues &values, const QHash<QString, QString> &errors,
                             const QHash<QString, QString> &errorRooms)
{
    if (!m_schema)
        return;
    ModuleValues trimmed;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        trimmed.insert(it.key(), it.value().trimmed());
    for (int i = 0; i < m_rows.size(); ++i) {
        const ModuleFieldDef &field = m_schema->fields[i];
        Row row = rowFor(field, trimmed, errors, errorRooms);
        row.value = values.value(field.key);
        if (row == m_rows[i])
            continue;
        m_rows[i] = row;
        emit dataChanged(index(i), index(i));
    }
}
