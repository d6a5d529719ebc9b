#pragma once

#include "app_export.h"
#include "pages/shell/desktop/desktop_section.h"
#include "providers/provider_value.h"

class PreferenceStore;

// The column layout of the desktop shell: which columns are hidden, how wide the side
// navigation and the middle column are, and whether the records group of the side
// navigation is open. A plain value.
struct DesktopLayoutState
{
    static constexpr double kSideDefault = 216;
    static constexpr double kSideMin = 180;
    static constexpr double kSideMax = 280;
    static constexpr double kMidDefault = 452;
    static constexpr double kMidMin = 360;
    static constexpr double kMidMax = 640;

    bool sideCollapsed = false;
    bool midCollapsed = false;
    double sideWidth = kSideDefault;
    double midWidth = kMidDefault;
    bool recordsExpanded = true;
    // The middle column is hidden only because a section other than the workbench is chosen
    // (it was showing when the workbench was left). The shell keeps such a column made, so
    // that it shows again at once; a column hidden by hand is dropped. Not stored.
    bool midAwayForSection = false;

    bool operator==(const DesktopLayoutState &) const = default;
};

// Holds the desktop layout for the whole run. It is read from the preferences when made
// (missing keys take their defaults, stored widths are bounded to their limits) and written
// back as it changes: the collapse and records flags on every toggle, the widths only at the
// end of a divider drag or on a reset, never while the divider moves. The file is written in
// the background, so a click never waits for the disk.
class LEDRA_APP_EXPORT DesktopLayoutNotifier : public ProviderNotifier
{
    Q_OBJECT
public:
    static const QString sideCollapsedKey;
    static const QString midCollapsedKey;
    static const QString sideWidthKey;
    static const QString midWidthKey;
    static const QString recordsExpandedKey;

    explicit DesktopLayoutNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    const DesktopLayoutState &state() const { return m_state; }

    // A value that is not finite gives `min`; any other is bounded to min..max.
    static double clamp(double value, double min, double max);

    // During a drag: the width changes in memory only.
    void setSideWidth(double width);
    void setMidWidth(double width);
    // At the end of a drag: the current width is stored.
    void endSideDrag();
    void endMidDrag();
    // A double-click on a divider: back to the default width, stored.
    void resetSideWidth();
    void resetMidWidth();
    void toggleSide();
    void toggleMid();
    void toggleRecords();
    // The middle column shows on the workbench only; stored when that changes it. Leaving the
    // workbench with the column showing marks it as away for the section (see
    // DesktopLayoutState::midAwayForSection); a toggle by hand clears that mark.
    void applySectionLayout(DesktopSection section);

private:
    void update(const DesktopLayoutState &state);

    PreferenceStore &m_prefs;
    DesktopLayoutState m_state;
};
