#pragma once

#include "app_export.h"

#include "core/categories/classification_rules.h"

#include <QList>
#include <QObject>

class AppDatabase;

// The keyword rule list as the settings row, the rules sheet and the task edit sheet see it:
// the stored list, loaded on first use and replaced only after a completed save or by the
// edit sheet's reload. One instance lives as long as the provider container.
class LEDRA_APP_EXPORT CategoryRulesNotifier : public QObject
{
    Q_OBJECT

public:
    explicit CategoryRulesNotifier(AppDatabase &db, QObject *parent = nullptr);

    const QList<CategoryRule> &state() const { return m_state; }
    // True once the stored list has arrived (or a list was set).
    bool loaded() const { return m_loaded; }

    // Reads the stored list once, unless it was loaded or set already.
    void ensureLoaded();
    void setState(const QList<CategoryRule> &rules);

signals:
    // Emitted after the state changed (or first arrived).
    void stateChanged();

private:
    AppDatabase &m_db;
    QList<CategoryRule> m_state;
    bool m_loaded = false;
    bool m_loading = false;
};
