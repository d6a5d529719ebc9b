#include "core/db/typed_table.h"

std::vector<IntegrityProblem> checkIntegrity(const TableSchema &table, const IntegrityRules &rules,
                                             const SqlRow &columns, bool isInsert)
{
    // The columns of a written row come in table order: walk both lists side by side, and look
    // each column up by name only when the row is in another order.
    const QStringList &names = columns.names();
    qsizetype next = 0;
    for (const ColumnDef &column : table.columns) {
        if (next < names.size() && names[next] == column.name)
            ++next;
    }
    const bool inTableOrder = next == names.size();

    std::vector<IntegrityProblem> problems;
    next = 0;
    for (const ColumnDef &column : table.columns) {
        const SqlValue *value = nullptr;
        if (!inTableOrder)
            value = columns.find(column.name);
        else if (next < names.size() && names[next] == column.name)
            value = &columns.values()[size_t(next++)];
        if (value) {
            if (isNull(*value) && !column.nullable && !rules.unexamined.contains(column.name))
                problems.push_back({fieldNameOf(column.name), QStringLiteral("null in a NOT NULL column")});
        } else if (isInsert && rules.requiredOnInsert.contains(column.name)) {
            problems.push_back({fieldNameOf(column.name), QStringLiteral("required on insert")});
        }
    }
    return problems;
}
