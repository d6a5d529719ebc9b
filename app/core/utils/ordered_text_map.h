#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

// A map from text keys that keeps its entries in insertion order, as the settings documents
// keep theirs: replacing a key's value keeps its place, a new key goes to the end, and a key
// removed and set again goes to the end too. A value type: copies are independent.
template<class V>
class OrderedTextMap
{
public:
    using Entry = std::pair<QString, V>;

    OrderedTextMap() = default;
    OrderedTextMap(std::initializer_list<Entry> entries)
    {
        for (const Entry &entry : entries)
            set(entry.first, entry.second);
    }

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    bool contains(const QString &key) const { return m_index.contains(key); }

    // The key's value, or nullptr when the key is absent.
    const V *find(const QString &key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_entries[size_t(*it)].second;
    }
    // The key's value, or the fallback when the key is absent.
    V value(const QString &key, const V &fallback = V()) const
    {
        const V *found = find(key);
        return found ? *found : fallback;
    }

    void set(const QString &key, V value)
    {
        if (const auto it = m_index.constFind(key); it != m_index.cend()) {
            m_entries[size_t(*it)].second = std::move(value);
            return;
        }
        m_index.insert(key, qsizetype(m_entries.size()));
        m_entries.emplace_back(key, std::move(value));
    }

    // Removes the key; false when it was absent.
    bool remove(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        const qsizetype at = *it;
        m_entries.erase(m_entries.begin() + at);
        m_index.erase(it);
        for (auto &position : m_index) {
            if (position > at)
                --position;
        }
        return true;
    }

    QStringList keys() const
    {
        QStringList keys;
        for (const Entry &entry : m_entries)
            keys << entry.first;
        return keys;
    }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    // Equal entries in the same order.
    friend bool operator==(const OrderedTextMap &a, const OrderedTextMap &b) { return a.m_entries == b.m_entries; }

private:
    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};
