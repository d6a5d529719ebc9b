#include "pages/shell/desktop/desktop_layout.h"
#include "pages/shell/desktop/desktop_state.h"

#include "core/platform/preference_store.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class DesktopLayoutTest : public ::testing::Test
{
protected:
    // The stored preferences as a fresh run reads them, once the layout's writes in the
    // background have ended.
    PreferenceStore reopened()
    {
        prefs.flush();
        return PreferenceStore(prefs.filePath());
    }

    TempHome home;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
};

TEST_F(DesktopLayoutTest, aFreshInstallationOpensWithTheDefaults)
{
    const DesktopLayoutNotifier layout(prefs);
    EXPECT_EQ(layout.state(), DesktopLayoutState{});
    EXPECT_EQ(layout.state().sideWidth, 216);
    EXPECT_EQ(layout.state().midWidth, 452);
    EXPECT_TRUE(layout.state().recordsExpanded);
}

TEST_F(DesktopLayoutTest, storedWidthsOutsideTheirLimitsAreBoundedOnRead)
{
    const struct
    {
        double side;
        double mid;
        double sideOpens;
        double midOpens;
    } cases[] = {{100, 300, 180, 360}, {400, 900, 280, 640}, {250, 500, 250, 500}};
    for (const auto &c : cases) {
        prefs.setDouble(DesktopLayoutNotifier::sideWidthKey, c.side);
        prefs.setDouble(DesktopLayoutNotifier::midWidthKey, c.mid);
        const DesktopLayoutNotifier layout(prefs);
        EXPECT_EQ(layout.state().sideWidth, c.sideOpens) << c.side;
        EXPECT_EQ(layout.state().midWidth, c.midOpens) << c.mid;
        // Corrected in memory only; the store keeps its value until the next change.
        EXPECT_EQ(prefs.getDouble(DesktopLayoutNotifier::sideWidthKey), c.side);
    }
}

TEST_F(DesktopLayoutTest, aValueThatIsNotFiniteClampsToTheLowerLimit)
{
    EXPECT_EQ(DesktopLayoutNotifier::clamp(std::numeric_limits<double>::quiet_NaN(), 180, 280), 180);
    EXPECT_EQ(DesktopLayoutNotifier::clamp(std::numeric_limits<double>::infinity(), 360, 640), 360);
    EXPECT_EQ(DesktopLayoutNotifier::clamp(-std::numeric_limits<double>::infinity(), 360, 640), 360);
}

TEST_F(DesktopLayoutTest, aDragStoresTheWidthOnceAtItsEndAndStopsAtTheLimit)
{
    DesktopLayoutNotifier layout(prefs);
    for (int step = 0; step < 20; ++step)
        layout.setSideWidth(layout.state().sideWidth + 10);
    EXPECT_EQ(layout.state().sideWidth, 280);
    EXPECT_FALSE(reopened().contains(DesktopLayoutNotifier::sideWidthKey));
    // Moving back starts from the limit, not from where the pointer went.
    layout.setSideWidth(layout.state().sideWidth - 30);
    EXPECT_EQ(layout.state().sideWidth, 250);

    layout.endSideDrag();
    EXPECT_EQ(reopened().getDouble(DesktopLayoutNotifier::sideWidthKey), 250);

    layout.resetSideWidth();
    EXPECT_EQ(layout.state().sideWidth, 216);
    EXPECT_EQ(reopened().getDouble(DesktopLayoutNotifier::sideWidthKey), 216);

    layout.setMidWidth(100);
    layout.endMidDrag();
    EXPECT_EQ(reopened().getDouble(DesktopLayoutNotifier::midWidthKey), 360);
    layout.resetMidWidth();
    EXPECT_EQ(reopened().getDouble(DesktopLayoutNotifier::midWidthKey), 452);
}

TEST_F(DesktopLayoutTest, togglesAreStoredAtOnceAndSurviveARestart)
{
    {
        DesktopLayoutNotifier layout(prefs);
        layout.toggleSide();
        layout.toggleRecords();
        layout.toggleMid();
        layout.toggleMid();
    }
    PreferenceStore stored = reopened();
    const DesktopLayoutNotifier restarted(stored);
    EXPECT_TRUE(restarted.state().sideCollapsed);
    EXPECT_FALSE(restarted.state().recordsExpanded);
    EXPECT_FALSE(restarted.state().midCollapsed);
    EXPECT_EQ(stored.getBool(DesktopLayoutNotifier::midCollapsedKey), false);
}

TEST_F(DesktopLayoutTest, choosingASectionHidesTheMiddleColumnOutsideTheWorkbenchAndStoresOnlyChanges)
{
    DesktopState desktop(prefs);
    desktop.section.set(DesktopSection::calendar);
    EXPECT_TRUE(desktop.layout.state().midCollapsed);
    EXPECT_EQ(reopened().getBool(DesktopLayoutNotifier::midCollapsedKey), true);

    // Choosing the same section again stores nothing.
    prefs.remove(DesktopLayoutNotifier::midCollapsedKey);
    desktop.section.set(DesktopSection::calendar);
    EXPECT_FALSE(reopened().contains(DesktopLayoutNotifier::midCollapsedKey));

    // Another section with the column already hidden stores nothing either.
    desktop.section.set(DesktopSection::dataStats);
    EXPECT_FALSE(reopened().contains(DesktopLayoutNotifier::midCollapsedKey));

    desktop.section.set(DesktopSection::workbench);
    EXPECT_FALSE(desktop.layout.state().midCollapsed);
    EXPECT_EQ(reopened().getBool(DesktopLayoutNotifier::midCollapsedKey), false);
}

TEST_F(DesktopLayoutTest, aColumnHiddenByHandOnTheWorkbenchStaysHiddenWhenTheWorkbenchIsChosenAgain)
{
    DesktopState desktop(prefs);
    desktop.layout.toggleMid();
    desktop.section.set(DesktopSection::workbench);
    EXPECT_TRUE(desktop.layout.state().midCollapsed);

    // Shown by hand in another section, it stays until the next change of section.
    desktop.section.set(DesktopSection::cabinet);
    desktop.layout.toggleMid();
    desktop.section.set(DesktopSection::cabinet);
    EXPECT_FALSE(desktop.layout.state().midCollapsed);
}

TEST_F(DesktopLayoutTest, aRestartAfterLeavingInAnotherSectionOpensTheWorkbenchWithTheColumnStillHidden)
{
    {
        DesktopState desktop(prefs);
        desktop.section.set(DesktopSection::knowledge);
    }
    PreferenceStore stored = reopened();
    DesktopState restarted(stored);
    EXPECT_EQ(restarted.section.value(), DesktopSection::workbench);
    EXPECT_TRUE(restarted.layout.state().midCollapsed);
}

// Whether the middle column is hidden only for the chosen section (kept made by the shell) or
// hidden by hand (dropped), through a run of section changes and toggles.
TEST_F(DesktopLayoutTest, theColumnIsAwayForASectionOnlyWhenLeavingTheWorkbenchHidItAndNotByHand)
{
    DesktopState desktop(prefs);
    const auto choose = [&desktop](DesktopSection section) {
        return [&desktop, section] { desktop.section.set(section); };
    };
    const auto toggle = [&desktop] { desktop.layout.toggleMid(); };
    const struct
    {
        const char *step;
        std::function<void()> act;
        bool collapsed;
        bool away;
    } steps[] = {
        {"the calendar from the workbench", choose(DesktopSection::calendar), true, true},
        {"the knowledge page after it", choose(DesktopSection::knowledge), true, true},
        {"shown by hand there", toggle, false, false},
        {"another section hides it again", choose(DesktopSection::dataStats), true, true},
        {"shown by hand once more", toggle, false, false},
        {"hidden by hand", toggle, true, false},
        {"a further section keeps it hidden by hand", choose(DesktopSection::dataWeekly), true, false},
        {"back on the workbench it shows", choose(DesktopSection::workbench), false, false},
        {"hidden by hand on the workbench", toggle, true, false},
        {"leaving the workbench hidden by hand", choose(DesktopSection::calendar), true, false},
        {"back again", choose(DesktopSection::workbench), false, false},
        {"left with the column showing", choose(DesktopSection::records), true, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(desktop.layout.state().midCollapsed, step.collapsed);
        EXPECT_EQ(desktop.layout.state().midAwayForSection, step.away);
    }
    // The mark is not stored: a restart hides the column as stored, with nothing kept.
    PreferenceStore stored = reopened();
    const DesktopLayoutNotifier restarted(stored);
    EXPECT_TRUE(restarted.state().midCollapsed);
    EXPECT_FALSE(restarted.state().midAwayForSection);
}

}  // namespace
