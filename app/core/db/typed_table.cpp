#include "core/db/typed_table.h"

std::vector<IntegrityProblem> checkIntegrity(const TableSchema &table, const IntegrityRules &rules,
                                             const SqlRow &columns, bool isInsert)
{
    std::vector<IntegrityProblem> problems;
    for (const ColumnDef &column : table.columns) {
        const SqlValue *value = columns.find(column.name);
        if (value) {
            if (isNull(*value) && !column.nullable && !rules.unexamined.contains(column.name))
                problems.push_back({fieldNameOf(column.name), QStringLiteral("null in a NOT NULL column")});
        } else if (isInsert && rules.requiredOnInsert.contains(column.name)) {
            problems.push_back({fieldNameOf(column.name), QStringLiteral("required on insert")});
        }
    }
    return problems;
}
