#pragma once

#include "app_export.h"
#include "core/db/tasks_table.h"
#include "providers/provider_container.h"

#include <optional>

// The task's row as the live task list holds it (the task column keeps that list), or nothing
// while the list has not arrived or holds no task with the id (one in the recycle bin). A
// detail shows it at once while its own stream of the task still reads it. The shells make
// that list at start (their task lists read it), so asking for it here starts no query.
LEDRA_APP_EXPORT std::optional<Task> listedTask(ProviderContainer &providers, qint64 id);
// What a reader of a task's stream shows: the stream's row (null for none or a failure), or
// `listed` until the stream has delivered.
LEDRA_APP_EXPORT const Task *streamedOrListed(const StreamProvider<std::optional<Task>> &stream,
                                              const std::optional<Task> &listed);
// Called on each change of the stream while `listed` stands in for it: lets `listed` go and
// says whether the stream's first value is that row (readers then have nothing to redo).
LEDRA_APP_EXPORT bool listedWasTheFirstValue(const StreamProvider<std::optional<Task>> &stream,
                                             std::optional<Task> &listed);
