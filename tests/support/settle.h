#pragma once

#include "core/db/app_database.h"
#include "support/wait_for.h"

#include <QCoreApplication>

// Lets the jobs posted so far finish, and what they set off on the UI thread arrive:
// continuations, watch wakes, the re-runs these start and their deliveries. A job's future
// finishes on the worker, possibly before the UI thread has taken the events posted ahead
// of it, so each round also takes the posted events; rounds go on until no watch has a run
// under way or owed.
inline void settle(AppDatabase &db)
{
    for (int round = 0; round < 200; ++round) {
        waitFor(db.run([](SqlConnection &) {}));
        QCoreApplication::processEvents();
        if (round >= 2 && db.watchesIdle())
            return;
    }
}
