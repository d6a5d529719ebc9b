#pragma once

#include "core/db/tasks_table.h"
#include "core/utils/shared_release.h"
#include "providers/provider_value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Which tasks a write changed, for the readers of the live task list that keep what they made
// from it (the timeline's rows, the task column's entries) and bring it up to date row by row
// instead of passing over every task again.

// The ids of the rows that differ between two lists of rows (each with an id), in either
// direction: rows added, rows gone and rows whose value changed. A row that only shifted
// because others came or went before it is not named. When the lists hold the same ids in the
// same order, no ids means equal lists.
template<class Rows>
QSet<qint64> changedRowIds(const Rows &before, const Rows &after)
{
    QSet<qint64> changed;
    const size_t common = std::min(before.size(), after.size());
    size_t at = 0;
    // The usual write changes rows in place: the ids line up and only values differ.
    for (; at < common && before[at].id() == after[at].id(); ++at) {
        if (!(before[at] == after[at]))
            changed.insert(after[at].id());
    }
    if (at == before.size() && at == after.size())
        return changed;
    // From the first row added, gone or moved on, the rest is matched by id.
    QHash<qint64, size_t> earlier;
    earlier.reserve(qsizetype(before.size() - at));
    for (size_t row = at; row < before.size(); ++row)
        earlier.insert(before[row].id(), row);
    for (size_t row = at; row < after.size(); ++row) {
        const auto found = earlier.constFind(after[row].id());
        if (found == earlier.cend()) {
            changed.insert(after[row].id());
            continue;
        }
        if (!(before[*found] == after[row]))
            changed.insert(after[row].id());
        earlier.erase(found);
    }
    for (auto gone = earlier.cbegin(); gone != earlier.cend(); ++gone)
        changed.insert(gone.key());
    return changed;
}

// Follows the live task list and tells a reader which tasks changed since the value it last
// read. A reader takes a mark when it reads the list and later asks what changed since that
// mark. Where the list's stream told which tasks a new value changed, those are taken as they
// come; otherwise the two values are compared once, on the first question after a change, for
// all readers. One per task list, owned by it (`of`).
class TaskRowChanges : public QObject
{
public:
    // The one that follows this list, made on first use. The list (a generic stream provider)
    // has no member for it, so it is the list's child, told from its other children by type.
    static TaskRowChanges &of(StreamProvider<std::vector<Task>> &tasks)
    {
        for (QObject *child : tasks.children()) {
            if (auto *found = dynamic_cast<TaskRowChanges *>(child))
                return *found;
        }
        return *new TaskRowChanges(tasks);
    }

    // The mark of the list's present value.
    quint64 mark()
    {
        catchUp();
        return m_revision;
    }

    // The ids of the tasks added, changed or gone since the value of `seen` (a mark), or
    // nothing when that is not known: the mark is from before the list's first value, or so
    // many changes came since that they were forgotten.
    std::optional<QSet<qint64>> since(quint64 seen)
    {
        catchUp();
        if (seen == m_revision)
            return QSet<qint64>();
        QSet<qint64> ids;
        for (auto step = m_steps.crbegin(); step != m_steps.crend(); ++step) {
            if (!step->rows)
                return std::nullopt;
            ids.unite(*step->rows);
            if (step->from == seen)
                return ids;
            if (step->from < seen)
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    explicit TaskRowChanges(StreamProvider<std::vector<Task>> &tasks) : QObject(&tasks), m_tasks(tasks)
    {
        // Each value whose changed tasks the stream told is noted as it comes, so that a
        // reader who looks only after several such values still needs no comparison.
        connect(&tasks, &ProviderNotifier::changed, this, [this] {
            if (m_value && m_tasks.changedIdsSince(m_value))
                catchUp();
        });
    }

    // One change between two marks: the rows it touched, nothing when unknown.
    struct Step
    {
        quint64 from = 0;
        std::optional<QSet<qint64>> rows;
    };
    static constexpr size_t kKeptSteps = 32;

    void catchUp()
    {
        const quint64 now = m_tasks.revision();
        if (now == m_revision)
            return;
        std::shared_ptr<const std::vector<Task>> value = m_tasks.shared();
        Step step{m_revision, std::nullopt};
        if (m_value && value) {
            if (m_value == value)
                step.rows = QSet<qint64>();
            else if (std::optional<QSet<qint64>> told = m_tasks.changedIdsSince(m_value))
                step.rows = std::move(told);
            else
                step.rows = changedRowIds(*m_value, *value);
        }
        m_steps.push_back(std::move(step));
        if (m_steps.size() > kKeptSteps)
            m_steps.pop_front();
        // The list before is mostly let go here last: off the UI thread.
        releaseOffThisThread(m_value);
        m_value = std::move(value);
        m_revision = now;
    }

    StreamProvider<std::vector<Task>> &m_tasks;
    // The value at m_revision, the provider's revision when last looked at.
    std::shared_ptr<const std::vector<Task>> m_value;
    quint64 m_revision = 0;
    std::deque<Step> m_steps;
};

// The revisions of some providers, to tell whether any of them changed since they were noted.
class ProviderRevisions
{
public:
    explicit ProviderRevisions(std::vector<ProviderNotifier *> providers) : m_providers(std::move(providers)) {}

    // Whether every provider is at the revision noted last (false before the first note).
    bool unchanged() const { return m_noted && m_revisions == revisions(); }
    void note()
    {
        m_revisions = revisions();
        m_noted = true;
    }
    void forget() { m_noted = false; }

private:
    std::vector<quint64> revisions() const
    {
        std::vector<quint64> out;
        out.reserve(m_providers.size());
        for (const ProviderNotifier *provider : m_providers)
            out.push_back(provider->revision());
        return out;
    }

    std::vector<ProviderNotifier *> m_providers;
    std::vector<quint64> m_revisions;
    bool m_noted = false;
};
