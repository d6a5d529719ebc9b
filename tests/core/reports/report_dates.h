#pragma once

#include "support/task_rows.h"

#include <QDateTime>

// The report tests run on Thursday 5 March 2026 at ten, in the week from Monday the 2nd.
inline const QDateTime kNow = localAt("2026-03-05 10:00");
inline const QDateTime kMonday = localAt("2026-03-02 00:00");
inline const QDateTime kFriday = localAt("2026-03-06 00:00");
