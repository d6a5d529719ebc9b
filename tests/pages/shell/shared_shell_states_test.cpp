// What the shells share lives beside their container: every shell over one container shows
// the same tab and the same desktop section and search, and a second container in the same
// process (a second device) starts from its own and leaves the first one's as it was.
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "providers/container_fixture.h"

namespace {

using SharedShellStatesTest = ContainerTest;

TEST_F(SharedShellStatesTest, everyShellOfAContainerSharesItsStateAndAnotherContainerHasItsOwn)
{
    HomeShellState first;
    first.attach(*container);
    HomeShellState second;
    second.attach(*container);
    first.setTabIndex(3);
    EXPECT_EQ(second.tabIndex(), 3);
    DesktopState::of(*container).section.set(DesktopSection::calendar);
    DesktopState::of(*container).search.set(QStringLiteral("防汛"));

    ProviderContainer other{&db, &prefs, services(clock, timers, credentials)};
    HomeShellState elsewhere;
    elsewhere.attach(other);
    EXPECT_EQ(elsewhere.tabIndex(), 0);
    EXPECT_EQ(DesktopState::of(other).section.value(), DesktopSection::workbench);
    EXPECT_EQ(DesktopState::of(other).search.value(), QString());

    elsewhere.setTabIndex(1);
    DesktopState::of(other).section.set(DesktopSection::cabinet);
    DesktopState::of(other).search.set(QStringLiteral("台账"));
    EXPECT_EQ(first.tabIndex(), 3);
    EXPECT_EQ(second.tabIndex(), 3);
    EXPECT_EQ(DesktopState::of(*container).section.value(), DesktopSection::calendar);
    EXPECT_EQ(DesktopState::of(*container).search.value(), QStringLiteral("防汛"));
}

}  // namespace
