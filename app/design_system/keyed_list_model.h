#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <utility>

// The plan that turns one list of keys into another with the fewest row moves: which of the
// keys that stay keep their place (the longest run of them already in the new order); every
// other key that stays is moved once, and the rest are removed or inserted.
namespace keyed_diff {

// An entry's key and which occurrence of that key it is, so that a list that repeats a key
// still matches row by row.
struct Key
{
    qint64 key = 0;
    int occurrence = 0;

    bool operator==(const Key &) const = default;
};

inline size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.key, key.occurrence);
}

// For each position of `order` (the new indexes of the kept rows, in their current order):
// whether that row keeps its place. Empty input gives an empty result.
QList<bool> stableRows(const QList<int> &order);

}  // namespace keyed_diff

// The base of list models whose rows follow a new list of entries in place (see KeyedRows):
// it only lets the rows helper send the model's row signals.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

private:
    template<class Entry>
    friend class KeyedRows;
};

// The rows of a KeyedListModel, following a new list of entries in place. Entries are matched
// by key (`qint64 keyedListKey(const Entry &)`, found by argument-dependent lookup; a repeated
// key matches by its occurrence): rows whose key vanished are removed in runs, rows that stay
// but are out of order are moved (as few as possible), new rows are inserted in runs, and rows
// whose entry changed report a data change. A view keeps the delegates, the hover and the
// scroll position of every row that stays, and one edit touches one row. A change that would
// move more rows than maxMoves() is a wholesale one and resets the model. Filling an empty
// model is one insertion, and emptying it one removal. The removals and the insertions each
// take one pass from the front, moving every row once however many runs there are; while a
// pass sends its signals, size() and operator[] give the rows as the view knows them at that
// point (entries() is whole again once replace() returns).
template<class Entry>
class KeyedRows
{
public:
    // moveLimit: the most rows one change may move before it counts as wholesale; by default
    // half the rows (at least 64).
    explicit KeyedRows(KeyedListModel *model, int moveLimit = -1) : m_model(model), m_moveLimit(moveLimit) {}

    const QList<Entry> &entries() const { return m_entries; }
    int size() const { return int(m_entries.size() + m_rest.size() - m_restAt); }
    const Entry &operator[](int row) const
    {
        return row < m_entries.size() ? m_entries[row] : m_rest[row - m_entries.size() + m_restAt];
    }

    void replace(const QList<Entry> &wanted);
    // For a list that can change in many places at once (a search typed or cleared over
    // thousands of rows): when the rows that go and the rows that come lie in more than
    // `maxRuns` separate runs, the rows from the first key that differs to the last are
    // replaced by one removal and one insertion; following thousands of runs costs a view
    // update each, while the rows in between are mostly new to the view anyway. The rows before
    // and after keep theirs (a changed one reports a data change). True when it did so, the
    // inserted entries moved out of `wanted`; false, having changed nothing, when the change
    // lies in few enough runs for replace().
    bool replaceScattered(QList<Entry> &wanted, int maxRuns);
    void reset(const QList<Entry> &wanted)
    {
        m_model->beginResetModel();
        m_entries = wanted;
        m_model->endResetModel();
    }

    // Edits of single rows between passes, each sent as its row signal.
    void removeRows(int first, int last)
    {
        m_model->beginRemoveRows({}, first, last);
        m_entries.remove(first, last - first + 1);
        m_model->endRemoveRows();
    }
    void insertRow(int at, const Entry &entry)
    {
        m_model->beginInsertRows({}, at, at);
        m_entries.insert(at, entry);
        m_model->endInsertRows();
    }
    // A run of new rows at `at`, sent as one insertion (nothing for none).
    void insertRows(int at, QList<Entry> entries)
    {
        if (entries.isEmpty())
            return;
        m_model->beginInsertRows({}, at, at + int(entries.size()) - 1);
        QList<Entry> after = m_entries.sliced(at);
        m_entries.resize(at);
        m_entries.reserve(at + entries.size() + after.size());
        m_entries.append(std::move(entries));
        m_entries.append(std::move(after));
        m_model->endInsertRows();
    }
    void setRow(int at, const Entry &entry, const QList<int> &roles = {})
    {
        m_entries[at] = entry;
        const QModelIndex changed = m_model->index(at);
        emit m_model->dataChanged(changed, changed, roles);
    }

private:
    // More moves than this, and a reset costs the view less than the moves.
    int maxMoves() const { return m_moveLimit >= 0 ? m_moveLimit : std::max(64, size() / 2); }

    static QList<keyed_diff::Key> keysOf(const QList<Entry> &entries);
    void removeVanished(QList<keyed_diff::Key> &keys, const QHash<keyed_diff::Key, int> &wantedAt);
    bool moveOutOfOrder(QList<keyed_diff::Key> &keys, const QList<keyed_diff::Key> &wantedKeys,
                        const QHash<keyed_diff::Key, int> &wantedAt);
    void insertNewAndUpdate(QList<keyed_diff::Key> &keys, const QList<Entry> &wanted,
                            const QList<keyed_diff::Key> &wantedKeys);
    // Sends a data change for each run of rows in `rows` (ascending).
    void reportChanged(const QList<int> &rows);

    KeyedListModel *m_model;
    int m_moveLimit = -1;
    // Outside a pass, the rows. During a pass the rows are m_entries (done) followed by
    // m_rest from m_restAt on (not reached yet).
    QList<Entry> m_entries;
    QList<Entry> m_rest;
    qsizetype m_restAt = 0;
};

template<class Entry>
QList<keyed_diff::Key> KeyedRows<Entry>::keysOf(const QList<Entry> &entries)
{
    QList<keyed_diff::Key> keys;
    keys.reserve(entries.size());
    QHash<qint64, int> seen;
    for (const Entry &entry : entries) {
        const qint64 key = keyedListKey(entry);
        keys.append({key, seen[key]++});
    }
    return keys;
}

template<class Entry>
void KeyedRows<Entry>::replace(const QList<Entry> &wanted)
{
    if (m_entries.isEmpty() || wanted.isEmpty()) {
        if (!m_entries.isEmpty()) {
            m_model->beginRemoveRows({}, 0, int(m_entries.size()) - 1);
            m_entries.clear();
            m_model->endRemoveRows();
        } else if (!wanted.isEmpty()) {
            m_model->beginInsertRows({}, 0, int(wanted.size()) - 1);
            m_entries = wanted;
            m_model->endInsertRows();
        }
        return;
    }
    const QList<keyed_diff::Key> wantedKeys = keysOf(wanted);
    QHash<keyed_diff::Key, int> wantedAt;
    wantedAt.reserve(wanted.size());
    for (int i = 0; i < wantedKeys.size(); ++i)
        wantedAt.insert(wantedKeys[i], i);
    QList<keyed_diff::Key> keys = keysOf(m_entries);

    removeVanished(keys, wantedAt);
    if (!moveOutOfOrder(keys, wantedKeys, wantedAt)) {
        reset(wanted);
        return;
    }
    insertNewAndUpdate(keys, wanted, wantedKeys);
}

template<class Entry>
bool KeyedRows<Entry>::replaceScattered(QList<Entry> &wanted, int maxRuns)
{
    const QList<Entry> &shown = m_entries;
    const qsizetype common = std::min(shown.size(), wanted.size());
    qsizetype head = 0;
    while (head < common && keyedListKey(shown[head]) == keyedListKey(wanted[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < common - head
           && keyedListKey(shown[shown.size() - 1 - tail]) == keyedListKey(wanted[wanted.size() - 1 - tail]))
        ++tail;
    const qsizetype shownEnd = shown.size() - tail;
    const qsizetype wantedEnd = wanted.size() - tail;
    // The number of runs of rows that go (keys only in `shown`) or come (keys only in `wanted`)
    // between head and the ends, counted up to one past the limit.
    const auto runsOnlyIn = [](const QList<Entry> &list, qsizetype from, qsizetype to, const QList<Entry> &other,
                               qsizetype otherFrom, qsizetype otherTo, int limit) {
        QSet<qint64> otherKeys;
        otherKeys.reserve(otherTo - otherFrom);
        for (qsizetype at = otherFrom; at < otherTo; ++at)
            otherKeys.insert(keyedListKey(other[at]));
        int runs = 0;
        bool inRun = false;
        for (qsizetype at = from; at < to && runs <= limit; ++at) {
            const bool only = !otherKeys.contains(keyedListKey(list[at]));
            if (only && !inRun)
                ++runs;
            inRun = only;
        }
        return runs;
    };
    const int gone = runsOnlyIn(shown, head, shownEnd, wanted, head, wantedEnd, maxRuns);
    if (gone <= maxRuns && gone + runsOnlyIn(wanted, head, wantedEnd, shown, head, shownEnd, maxRuns) <= maxRuns)
        return false;

    // The ends first (the places of the rows in `head` and `tail` do not change).
    QList<int> changedRows;
    for (qsizetype at = 0; at < head; ++at) {
        if (!(shown[at] == wanted[at]))
            changedRows.append(int(at));
    }
    for (qsizetype i = 0; i < tail; ++i) {
        if (!(shown[shownEnd + i] == wanted[wantedEnd + i]))
            changedRows.append(int(shownEnd + i));
    }
    for (int at : changedRows)
        setRow(at, at < head ? wanted[at] : wanted[at - shownEnd + wantedEnd]);
    if (shownEnd > head)
        removeRows(int(head), int(shownEnd) - 1);
    QList<Entry> inserted;
    inserted.reserve(wantedEnd - head);
    for (qsizetype at = head; at < wantedEnd; ++at)
        inserted.append(std::move(wanted[at]));
    insertRows(int(head), std::move(inserted));
    return true;
}

template<class Entry>
void KeyedRows<Entry>::removeVanished(QList<keyed_diff::Key> &keys, const QHash<keyed_diff::Key, int> &wantedAt)
{
    m_rest = std::exchange(m_entries, {});
    m_restAt = 0;
    m_entries.reserve(m_rest.size());
    QList<keyed_diff::Key> kept;
    kept.reserve(keys.size());
    const qsizetype total = m_rest.size();
    while (m_restAt < total) {
        if (wantedAt.contains(keys[m_restAt])) {
            m_entries.append(std::move(m_rest[m_restAt]));
            kept.append(keys[m_restAt]);
            ++m_restAt;
            continue;
        }
        qsizetype end = m_restAt + 1;
        while (end < total && !wantedAt.contains(keys[end]))
            ++end;
        const int first = int(m_entries.size());
        m_model->beginRemoveRows({}, first, first + int(end - m_restAt) - 1);
        m_restAt = end;
        m_model->endRemoveRows();
    }
    m_rest.clear();
    m_restAt = 0;
    keys = std::move(kept);
}

template<class Entry>
bool KeyedRows<Entry>::moveOutOfOrder(QList<keyed_diff::Key> &keys, const QList<keyed_diff::Key> &wantedKeys,
                                      const QHash<keyed_diff::Key, int> &wantedAt)
{
    QList<int> order;
    order.reserve(keys.size());
    for (const keyed_diff::Key &key : std::as_const(keys))
        order.append(wantedAt.value(key));
    const QList<bool> stable = keyed_diff::stableRows(order);
    const auto moving = std::count(stable.cbegin(), stable.cend(), false);
    if (moving == 0)
        return true;
    if (moving > maxMoves())
        return false;

    QHash<keyed_diff::Key, bool> stays;
    for (int row = 0; row < keys.size(); ++row)
        stays.insert(keys[row], stable[row]);
    // Each moving row goes right behind the row before it in the new order (among the rows
    // that stay); stable rows never move, so no placed pair changes order again.
    const keyed_diff::Key *previous = nullptr;
    for (const keyed_diff::Key &key : wantedKeys) {
        const auto found = stays.constFind(key);
        if (found == stays.constEnd())
            continue;
        if (!*found) {
            const int from = int(keys.indexOf(key));
            const int to = previous ? int(keys.indexOf(*previous)) + 1 : 0;
            if (to != from && to != from + 1) {
                m_model->beginMoveRows({}, from, from, {}, to);
                const int landing = from < to ? to - 1 : to;
                m_entries.move(from, landing);
                keys.move(from, landing);
                m_model->endMoveRows();
            }
        }
        previous = &key;
    }
    return true;
}

template<class Entry>
void KeyedRows<Entry>::insertNewAndUpdate(QList<keyed_diff::Key> &keys, const QList<Entry> &wanted,
                                          const QList<keyed_diff::Key> &wantedKeys)
{
    // The rows that stay are in the new order now: walk both lists together.
    m_rest = std::exchange(m_entries, {});
    m_restAt = 0;
    m_entries.reserve(wanted.size());
    QList<int> changed;
    const qsizetype total = m_rest.size();
    qsizetype row = 0;
    while (row < wanted.size()) {
        if (m_restAt < total && keys[m_restAt] == wantedKeys[row]) {
            if (m_rest[m_restAt] == wanted[row]) {
                m_entries.append(std::move(m_rest[m_restAt]));
            } else {
                m_entries.append(wanted[row]);
                changed.append(int(row));
            }
            ++m_restAt;
            ++row;
            continue;
        }
        // A run of new rows up to the next row that stays (or the end).
        qsizetype end = row;
        while (end < wanted.size() && !(m_restAt < total && wantedKeys[end] == keys[m_restAt]))
            ++end;
        m_model->beginInsertRows({}, int(row), int(end) - 1);
        for (qsizetype at = row; at < end; ++at)
            m_entries.append(wanted[at]);
        m_model->endInsertRows();
        row = end;
    }
    if (m_restAt < total) {
        // Not reached when the rows that stay were in order; kept so that the rows always end
        // as wanted.
        m_model->beginRemoveRows({}, int(row), int(row + total - m_restAt) - 1);
        m_restAt = total;
        m_model->endRemoveRows();
    }
    m_rest.clear();
    m_restAt = 0;
    keys = wantedKeys;
    reportChanged(changed);
}

template<class Entry>
void KeyedRows<Entry>::reportChanged(const QList<int> &rows)
{
    int i = 0;
    while (i < rows.size()) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        emit m_model->dataChanged(m_model->index(rows[i]), m_model->index(rows[j]));
        i = j + 1;
    }
}
