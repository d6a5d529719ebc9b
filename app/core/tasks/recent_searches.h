#pragma once

#include <QString>

#include <algorithm>
#include <vector>

// What the last few queries over one set of rows found, newest last. A query asked again is
// answered from here; a query that holds an earlier one (queries match as substrings) can only
// match rows that the earlier one matched, so it is looked for among those alone. `Found` has a
// `query` and a `count()` of the rows it matched. Cleared when the rows change.
template<class Found>
class RecentSearches
{
public:
    // What `query` finds: kept, or made by `look(narrower)`, which looks among the rows that
    // `narrower` found when it is not null and among all rows otherwise.
    template<class Look>
    const Found &find(const QString &query, Look look)
    {
        for (auto found = m_found.begin(); found != m_found.end(); ++found) {
            if (found->query == query) {
                // Asked again: the newest again, so that typing back and forth keeps it.
                std::rotate(found, found + 1, m_found.end());
                return m_found.back();
            }
        }
        const Found *narrower = nullptr;
        for (const Found &found : m_found) {
            if (query.contains(found.query) && (!narrower || found.count() < narrower->count()))
                narrower = &found;
        }
        Found made = look(narrower);
        if (m_found.size() >= kKept)
            m_found.erase(m_found.begin());
        m_found.push_back(std::move(made));
        return m_found.back();
    }

    void clear() { m_found.clear(); }

private:
    static constexpr size_t kKept = 4;
    std::vector<Found> m_found;
};
