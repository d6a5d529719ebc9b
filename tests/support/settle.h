#pragma once

#include "core/db/app_database.h"
#include "support/wait_for.h"

#include <QCoreApplication>

// Lets the jobs posted so far finish, and what they set off on the UI thread arrive:
// continuations, watch wakes, the re-runs these start and their deliveries. Each round waits
// for a job posted behind the others (its future is finished on this thread once the results
// handed back before it have been taken) and then takes the other posted events; rounds go on
// until no watch has a run under way or owed.
inline void settle(AppDatabase &db)
{
    for (int round = 0; round < 200; ++round) {
        waitFor(db.run([](SqlConnection &) {}));
        QCoreApplication::processEvents();
        if (round >= 2 && db.watchesIdle())
            return;
    }
}
