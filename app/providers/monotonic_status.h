#pragma once

#include "app_export.h"
#include "core/db/stream.h"
#include "core/db/tasks_table.h"

#include <optional>

class TimerSource;

// How long a task's step back from done waits for a later value before it is shown.
inline constexpr int kDoneHoldBackMs = 700;

// The stream of one task, with a step back from done held back for up to 700 ms: when the
// task last delivered was done and the next value is the task not done, a value that
// follows within that time replaces it (the held one is never delivered); without one the
// held value is delivered when the time is up. A missing task and every other value pass
// at once. When the source fails, the filter delivers what it holds, stops listening and
// passes the error on. Undoing a completion and completing again in quick succession
// (repeat rules, undo toasts) therefore never flickers through "in progress".
LEDRA_APP_EXPORT Stream<std::optional<Task>> monotonicStatus(const Stream<std::optional<Task>> &source,
                                                             TimerSource &timers);
