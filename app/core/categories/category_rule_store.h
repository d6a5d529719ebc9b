#pragma once

#include "core/db/app_database.h"
#include "core/categories/classification_rules.h"

#include <QFuture>
#include <QList>

// The stored keyword rules (the device-local "category_rules" row). Database failures fail
// the returned futures.

// The stored list; no row, an empty or an unreadable document gives an empty list.
QFuture<QList<CategoryRule>> getCategoryRulesOnce(AppDatabase &db);
// Replaces the stored list with the encoded rules. Asks for no push: the row is never synced.
QFuture<void> saveCategoryRules(AppDatabase &db, const QList<CategoryRule> &rules);
