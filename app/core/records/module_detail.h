#pragma once

#include <QHash>
#include <QString>

class ModuleItem;

// The detail fields of a work-module record. A record keeps its title, date and status in
// columns and every other form field in `detail`, a JSON object from field key to text.

// The detail as a map from key to text: each member's value by its text form (a number as
// its decimal text, null as ""). Empty for a detail that is not a JSON object. Never fails.
QHash<QString, QString> moduleDetailOf(const ModuleItem &item);
QHash<QString, QString> moduleDetailOf(const QString &detail);
