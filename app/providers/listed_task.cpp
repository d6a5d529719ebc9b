#include "providers/listed_task.h"

std::optional<Task> listedTask(ProviderContainer &providers, qint64 id)
{
    if (id <= 0)
        return std::nullopt;
    const std::vector<Task> *tasks = providers.tasks().tasksProvider().latest();
    if (!tasks)
        return std::nullopt;
    // The parts of one detail ask for the same task one after another: the place found last
    // is tried first (and checked, as the list may have changed since).
    static size_t lastPlace = 0;
    if (lastPlace < tasks->size() && (*tasks)[lastPlace].id() == id)
        return (*tasks)[lastPlace];
    for (size_t place = 0; place < tasks->size(); ++place) {
        if ((*tasks)[place].id() == id) {
            lastPlace = place;
            return (*tasks)[place];
        }
    }
    return std::nullopt;
}

const Task *streamedOrListed(const StreamProvider<std::optional<Task>> &stream, const std::optional<Task> &listed)
{
    const auto *row = stream.latest();
    if (!row)
        return listed && !stream.error() ? &*listed : nullptr;
    return row->has_value() ? &**row : nullptr;
}

bool listedWasTheFirstValue(const StreamProvider<std::optional<Task>> &stream, std::optional<Task> &listed)
{
    const Task *first = streamedOrListed(stream, std::nullopt);
    const bool same = listed && !stream.error() && first && *first == *listed;
    listed.reset();
    return same;
}
