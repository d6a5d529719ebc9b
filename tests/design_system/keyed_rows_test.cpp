// KeyedRows: a list that changes in many places at once reaches the view as row signals that a
// view can follow one by one (the model answers as the view knows it at each signal), and ends
// as the new list without a reset.
#include "design_system/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Equality covers id and text, so comparing two lists finds a stale text as well as a row in the
// wrong place.
struct KeyedProbeLine
{
    qint64 id = 0;
    QString text;

    bool operator==(const KeyedProbeLine &) const = default;
};

// The id alone is the row's identity. A line that keeps its id but gets another text is expected
// as a changed row, not as a removal and an insertion.
qint64 keyedListKey(const KeyedProbeLine &line)
{
    return line.id;
}

class KeyedProbeModel : public KeyedListModel
{
public:
    KeyedProbeModel() : m_rows(this) {}

    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    // Reads the rows as they stand at the moment of the call. The probe view relies on this, since
    // it calls in the middle of a replace.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const KeyedProbeLine &line = m_rows[index.row()];
        if (role == Qt::UserRole)
            return line.id;
        return role == Qt::DisplayRole ? QVariant(line.text) : QVariant();
    }
    void replace(const QList<KeyedProbeLine> &lines) { m_rows.replace(lines); }
    const QList<KeyedProbeLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<KeyedProbeLine> m_rows;
};

// A view that knows only what the signals tell it: it reads an inserted or changed row when
// its signal arrives, as a list view does, and checks its count against the model's each time.
class KeyedProbeView
{
public:
    // Starts with no lines and does not read the model's present rows, so it must be created while
    // the model is empty. The lambdas run inside the signal's emission, which lets them see the
    // model's intermediate states. The connections end with m_context.
    explicit KeyedProbeView(KeyedProbeModel &model) : m_model(model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             // Ascending order matters: each insertion puts its line at its final
                             // row, so the next row number is right as well.
                             for (int row = first; row <= last; ++row)
                                 m_lines.insert(row, read(row));
                             checkCount();
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             m_lines.remove(first, last - first + 1);
                             checkCount();
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                             // Handles moves of one row only; a block move fails here instead of
                             // being mirrored wrongly.
                             ASSERT_EQ(first, last);
                             // Qt gives the destination as counted before the row is taken out,
                             // QList::move as counted after. Moving row 2 in front of row 5
                             // arrives as 5 and must become 4.
                             m_lines.move(first, to > first ? to - 1 : to);
                             checkCount();
                         });
        // The count is not checked here because changed rows leave it as it is.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex &from, const QModelIndex &to) {
                             for (int row = from.row(); row <= to.row(); ++row)
                                 m_lines[row] = read(row);
                         });
        // Reading everything anew would hide wrong row signals, which is why the test also
        // requires that no reset occurs.
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] {
            m_lines.clear();
            for (int row = 0; row < m_model.rowCount(); ++row)
                m_lines.append(read(row));
        });
    }

    const QList<KeyedProbeLine> &lines() const { return m_lines; }

private:
    KeyedProbeLine read(int row) const
    {
        // Goes through index() and data() as a real view would; an invalid index would give id 0
        // and an empty text.
        const QModelIndex at = m_model.index(row);
        return {m_model.data(at, Qt::UserRole).toLongLong(), m_model.data(at, Qt::DisplayRole).toString()};
    }
    // Fails when the model has already applied a change that it has not yet announced, even if the
    // final lists would agree.
    void checkCount() const { EXPECT_EQ(m_lines.size(), m_model.rowCount()); }

    KeyedProbeModel &m_model;
    QObject m_context;
    QList<KeyedProbeLine> m_lines;
};

// The lines 1..count that `keep` keeps, with the text `textOf` gives.
QList<KeyedProbeLine> keyedProbeLines(int count, const std::function<bool(int)> &keep,
                                      const std::function<QString(int)> &textOf = {})
{
    QList<KeyedProbeLine> lines;
    // Ids always ascend, so lines common to two lists keep their relative order and going from one
    // to the other needs no moves.
    for (int id = 1; id <= count; ++id) {
        if (keep(id))
            lines.append({id, textOf ? textOf(id) : QStringLiteral("第%1行").arg(id)});
    }
    return lines;
}

TEST(KeyedRowsTest, AListChangedInManyPlacesEndsAsWantedThroughSignalsAViewCanFollow)
{
    const auto all = [](int) { return true; };
    const auto holdsOne = [](int id) { return QString::number(id).contains(QLatin1Char('1')); };
    const auto holdsTwelve = [](int id) { return QString::number(id).contains(QStringLiteral("12")); };
    // The steps form a chain, each starting from the rows the one before left, so their order is
    // part of the expectations. In the renaming step the 500 / 12 = 41 multiples of 12 are even,
    // so they survived the step before and change text under the same key; new rows such as 3
    // count as insertions. Row 250 is divisible by neither 3 nor 4, so "one row left" has to
    // insert it while all the others go.
    const struct
    {
        const char *what;
        QList<KeyedProbeLine> lines;
        // Rows whose text changed while their key stayed.
        int changedRows;
    } steps[] = {
        {"every row", keyedProbeLines(500, all), 0},
        {"\"1\" typed", keyedProbeLines(500, holdsOne), 0},
        {"\"12\" typed", keyedProbeLines(500, holdsTwelve), 0},
        {"back to \"1\"", keyedProbeLines(500, holdsOne), 0},
        {"cleared", keyedProbeLines(500, all), 0},
        {"every other row goes", keyedProbeLines(500, [](int id) { return id % 2 == 0; }), 0},
        {"other rows in many places, some renamed",
         keyedProbeLines(
             500, [](int id) { return id % 3 == 0 || id % 4 == 0; },
             [](int id) { return id % 12 == 0 ? QStringLiteral("改%1").arg(id) : QStringLiteral("第%1行").arg(id); }),
         500 / 12},
        {"one row left", keyedProbeLines(500, [](int id) { return id == 250; }), 0},
        {"every row again", keyedProbeLines(500, all), 0},
    };
    KeyedProbeModel model;
    // In Fatal mode the tester aborts at the first breach of the model contract, during the
    // replace that causes it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    KeyedProbeView view(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        // The spy collects over the whole run, so it is emptied to count this step's changes
        // alone.
        changes.clear();
        model.replace(step.lines);
        EXPECT_EQ(model.lines(), step.lines);
        // The model may end right while its signals were wrong; this compares what a follower of
        // the signals has.
        EXPECT_EQ(view.lines(), step.lines);
        // One signal may cover a range, so rows are counted instead of signals: first 4 and last 6
        // add 3.
        int changedRows = 0;
        for (const QList<QVariant> &change : std::as_const(changes))
            changedRows += change.at(1).value<QModelIndex>().row() - change.at(0).value<QModelIndex>().row() + 1;
        EXPECT_EQ(changedRows, step.changedRows);
    }
    EXPECT_EQ(resets.count(), 0);
}

}  // namespace
