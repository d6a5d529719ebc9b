#pragma once

#include "core/db/app_database.h"
#include "support/wait_for.h"

// Lets the jobs posted so far finish, and what they set off on the UI thread arrive:
// continuations, watch wakes, the re-runs these start and their deliveries. Events reach
// the UI thread in the order the worker posts them, so each empty job waits out one more
// round trip between the two threads.
inline void settle(AppDatabase &db)
{
    for (int round = 0; round < 3; ++round)
        waitFor(db.run([](SqlConnection &) {}));
}
