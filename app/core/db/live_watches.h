#pragma once

class AppDatabase;

// The watched queries listening on the database now: each runs again after every write to a
// table it reads, so their number is what one write costs. A long session should end where it
// began.
int liveWatchCount(const AppDatabase &db);
