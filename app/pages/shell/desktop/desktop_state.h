#pragma once

#include "app_export.h"
#include "core/tasks/task_selection.h"
#include "pages/shell/desktop/desktop_layout.h"
#include "pages/shell/desktop/desktop_section.h"
#include "providers/provider_value.h"

#include <QString>

#include <optional>

class ProviderContainer;

// The state that the desktop shell's columns share, held for the whole run by the provider
// container (see DesktopState::of). None of it but the layout is stored.

// The chosen section: the workbench on every start. Choosing another section applies its
// column layout (the middle column shows on the workbench only); choosing the current one
// changes nothing.
class LEDRA_APP_EXPORT DesktopSectionNotifier : public ProviderNotifier
{
    Q_OBJECT
public:
    explicit DesktopSectionNotifier(DesktopLayoutNotifier &layout, QObject *parent = nullptr)
        : ProviderNotifier(parent), m_layout(layout)
    {
    }

    DesktopSection value() const { return m_section; }
    void set(DesktopSection section);

private:
    DesktopLayoutNotifier &m_layout;
    DesktopSection m_section = DesktopSection::workbench;
};

// The task the detail pane shows, or none. A change of section keeps it.
class LEDRA_APP_EXPORT DesktopSelectedTaskNotifier : public ProviderNotifier
{
    Q_OBJECT
public:
    using ProviderNotifier::ProviderNotifier;

    std::optional<qint64> value() const { return m_id; }
    void set(std::optional<qint64> id);

private:
    std::optional<qint64> m_id;
};

// The text of the desktop search field as typed (not trimmed).
class LEDRA_APP_EXPORT DesktopSearchNotifier : public ProviderNotifier
{
    Q_OBJECT
public:
    using ProviderNotifier::ProviderNotifier;

    const QString &value() const { return m_text; }
    void set(const QString &text);

private:
    QString m_text;
};

// The multi-selection of the middle column's task rows. The state is replaced on every
// change, never edited in place, so a run holding an earlier copy keeps its own ids.
class LEDRA_APP_EXPORT DesktopTaskSelectionNotifier : public ProviderNotifier
{
    Q_OBJECT
public:
    using ProviderNotifier::ProviderNotifier;

    const TaskSelectionState &value() const { return m_state; }
    // Applies the selection rule; the new state is kept in every case. Gives whether the
    // selection took the tap.
    bool rowTap(qint64 id, bool ctrl, bool shift, const QList<qint64> &visibleOrder);
    // All listed ids in list order, without an anchor.
    void selectAll(const QList<qint64> &visibleOrder);
    // Empties a selection that is not empty; an empty one keeps its anchor.
    void clear();

private:
    void update(const TaskSelectionState &state);

    TaskSelectionState m_state;
};

// Everything the desktop shell shares, made on first use as a child of the container and
// living as long as it does.
class LEDRA_APP_EXPORT DesktopState : public QObject
{
    Q_OBJECT
public:
    explicit DesktopState(PreferenceStore &prefs, QObject *parent = nullptr);

    static DesktopState &of(ProviderContainer &providers);

    DesktopLayoutNotifier layout;
    DesktopSectionNotifier section;
    DesktopSelectedTaskNotifier selectedTask;
    DesktopSearchNotifier search;
    DesktopTaskSelectionNotifier selection;
    // True while the filter panel's dialog is open; nothing shows it.
    bool filterPanelOpen = false;
};
