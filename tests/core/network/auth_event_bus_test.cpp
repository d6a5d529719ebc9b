/*
 * Checks the order in which listeners are called and what happens when they are added or removed,
 * both between events and during delivery. Each listener belongs to an owner, known by its
 * address, and disposing of the bus silences all that remain.
 */
#include "core/network/auth_event_bus.h"

#include <gtest/gtest.h>

#include <string>

TEST(AuthEventBus, ListenersHearEachEventInTheOrderTheyWereAdded)
{
    AuthEventBus bus;
    std::string heard;
    // The value is unused; the address serves as the owner's identity.
    int first = 0;
    int second = 0;
    bus.addListener(&first, [&](AuthEvent) { heard += "a"; });
    bus.addListener(&second, [&](AuthEvent) { heard += "b"; });
    // A second listener for the same owner changes nothing.
    bus.addListener(&first, [&](AuthEvent) { heard += "x"; });

    bus.emitEvent(AuthEvent::expired);
    EXPECT_EQ(heard, "ab");

    bus.removeListener(&first);
    bus.emitEvent(AuthEvent::expired);
    EXPECT_EQ(heard, "abb");

    bus.dispose();
    bus.emitEvent(AuthEvent::expired);
    EXPECT_EQ(heard, "abb");
}

TEST(AuthEventBus, ChangesMadeDuringDeliveryTakeEffectFromTheNextEvent)
{
    AuthEventBus bus;
    int selfRemoving = 0;
    int late = 0;
    int owner = 0;
    int lateOwner = 0;
    // The listener removes itself and adds another while the event is being delivered. The first
    // event therefore reaches just the old listener and the second just the new one, which leaves
    // both counts at 1.
    bus.addListener(&owner, [&](AuthEvent) {
        ++selfRemoving;
        bus.removeListener(&owner);
        bus.addListener(&lateOwner, [&](AuthEvent) { ++late; });
    });

    bus.emitEvent(AuthEvent::expired);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(late, 0);

    bus.emitEvent(AuthEvent::expired);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(late, 1);
}
