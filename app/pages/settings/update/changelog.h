#pragma once

#include "app_export.h"

#include <QList>
#include <QString>
#include <QStringList>

// One release in the version history: its version ("2.2.46"), build number, release date
// ("2026-10-09") and the changes in display order (each usually starting with its kind:
// "新增：", "优化：", "修复：", "说明：").
struct LEDRA_APP_EXPORT ChangelogEntry
{
    QString version;
    int build = 0;
    QString date;
    QStringList items;

    // "v2.2.46（build 106）".
    QString headerText() const;
};

// The history compiled into the program, newest first.
LEDRA_APP_EXPORT const QList<ChangelogEntry> &changelogEntries();
