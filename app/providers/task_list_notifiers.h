#pragma once

#include "app_export.h"

#include <QtQml/qqmlregistration.h>
#include "providers/provider_value.h"
#include "providers/task_list_filters.h"

#include <QString>

#include <optional>

class PreferenceStore;

// The choices of the task list, shared by every screen that shows or changes them. The
// mode, the category filter and the collapsed flag of the done group are read from the
// preferences when the notifier is made and written back on every change; the status and
// department filters start over on every run. QML reads and sets them by name.

// Timeline or to-do list ("task_list_mode").
class LEDRA_APP_EXPORT TaskListModeNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY changed)
public:
    static const QString prefKey;

    explicit TaskListModeNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    TaskListMode value() const { return m_mode; }
    // A different mode becomes current and is stored; the same mode does nothing.
    void set(TaskListMode mode);
    Q_INVOKABLE void toggle();

    QString modeName() const { return nameOf(m_mode); }
    void setModeName(const QString &name) { set(taskListModeFromName(name)); }

private:
    PreferenceStore &m_prefs;
    TaskListMode m_mode;
};

// The status filter; never stored.
class LEDRA_APP_EXPORT TaskFilterNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    // The value name: "all", "progress", "overdue" or "done"; an unknown name sets all.
    Q_PROPERTY(QString filter READ filterName WRITE setFilterName NOTIFY changed)
public:
    using ProviderNotifier::ProviderNotifier;

    TaskFilter value() const { return m_filter; }
    void setValue(TaskFilter filter);

    QString filterName() const { return nameOf(m_filter); }
    void setFilterName(const QString &name);

private:
    TaskFilter m_filter = TaskFilter::all;
};

// The department filter: a trimmed name, or none for all departments; never stored.
class LEDRA_APP_EXPORT DepartmentFilterNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    // Empty for all departments.
    Q_PROPERTY(QString department READ departmentText NOTIFY changed)
public:
    using ProviderNotifier::ProviderNotifier;

    const std::optional<QString> &value() const { return m_department; }
    // Sets the trimmed name (none when blank or missing) and gives it.
    std::optional<QString> set(const std::optional<QString> &name);
    Q_INVOKABLE QString set(const QString &name) { return set(std::optional<QString>(name)).value_or(QString()); }
    Q_INVOKABLE void clear() { set(std::nullopt); }

    QString departmentText() const { return m_department.value_or(QString()); }

private:
    std::optional<QString> m_department;
};

// The category filter: a trimmed name, or none for all categories ("task_category_filter",
// removed for none).
class LEDRA_APP_EXPORT CategoryFilterNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    // Empty for all categories.
    Q_PROPERTY(QString category READ categoryText NOTIFY changed)
public:
    static const QString prefKey;

    explicit CategoryFilterNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    const std::optional<QString> &value() const { return m_category; }
    // The trimmed name, none when blank or missing; a change is stored.
    void set(const std::optional<QString> &name);
    Q_INVOKABLE void set(const QString &name) { set(std::optional<QString>(name)); }
    Q_INVOKABLE void clear() { set(std::nullopt); }

    QString categoryText() const { return m_category.value_or(QString()); }

private:
    PreferenceStore &m_prefs;
    std::optional<QString> m_category;
};

// Whether the done group of the to-do list is folded ("todo_done_collapsed"; folded on a
// fresh installation).
class LEDRA_APP_EXPORT TodoDoneCollapsedNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool collapsed READ value WRITE set NOTIFY changed)
public:
    static const QString prefKey;

    explicit TodoDoneCollapsedNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    bool value() const { return m_collapsed; }
    // A different flag becomes current and is stored.
    void set(bool collapsed);

private:
    PreferenceStore &m_prefs;
    bool m_collapsed;
};
