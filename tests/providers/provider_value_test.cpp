#include "providers/provider_value.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A stream of numbers pushed by hand.
class NumberStream
{
public:
    Stream<QList<int>> stream()
    {
        return Stream<QList<int>>([this](QObject *, Stream<QList<int>>::DataHandler onData,
                                         Stream<QList<int>>::ErrorHandler) {
            m_onData = std::move(onData);
            auto watch = std::make_shared<Listener>();
            m_watch = watch;
            return Subscription(watch);
        });
    }

    void push(const QList<int> &value) { m_onData(value); }

private:
    struct Listener final : WatchBase
    {
        Listener() : WatchBase({}) {}
        void wake() override {}
        bool isBusy() const override { return false; }
    };
    Stream<QList<int>>::DataHandler m_onData;
    std::shared_ptr<WatchBase> m_watch;
};

// A plain notifier whose value the test sets.
class Flag : public ProviderNotifier
{
public:
    void set(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }
    bool value() const { return m_value; }

private:
    bool m_value = false;
};

class ProviderValueTest : public ::testing::Test
{
protected:
    NumberStream numbers;
    StreamProvider<QList<int>> source{numbers.stream()};
    Flag flag;
    int sumRuns = 0;
    int labelRuns = 0;
    // The sum of the numbers, negated while the flag is up.
    ComputedProvider<int> sum{[this] {
                                  ++sumRuns;
                                  int total = 0;
                                  for (int n : source.valueOrEmpty())
                                      total += n;
                                  return flag.value() ? -total : total;
                              },
                              {&source, &flag}};
    // Built on the sum alone.
    ComputedProvider<QString> label{[this] {
                                        ++labelRuns;
                                        return QStringLiteral("total %1").arg(sum.value());
                                    },
                                    {&sum}};
};

TEST_F(ProviderValueTest, anEqualResultOfTheStreamChangesNothing)
{
    QSignalSpy changes(&source, &ProviderNotifier::changed);
    numbers.push({1, 2});
    numbers.push({1, 2});
    EXPECT_EQ(changes.count(), 1);
    const quint64 revision = source.revision();
    const std::shared_ptr<const QList<int>> kept = source.shared();
    numbers.push({1, 2});
    EXPECT_EQ(source.revision(), revision);
    EXPECT_EQ(source.shared(), kept) << "the value held is shared, not replaced by an equal copy";
    numbers.push({3});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(*source.latest(), QList<int>{3});
    EXPECT_EQ(*kept, (QList<int>{1, 2})) << "a reader keeps the value it took";
}

TEST_F(ProviderValueTest, aComputedValueRunsAgainOnlyAfterAnInputMoved)
{
    numbers.push({1, 2});
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{1, 1}));

    // The same numbers again: no input moved, nothing runs.
    numbers.push({1, 2});
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{1, 1}));

    // Other numbers with the same sum: the sum runs, the label built on it does not.
    QSignalSpy labelChanges(&label, &ProviderNotifier::changed);
    const quint64 sumRevision = sum.revision();
    numbers.push({3});
    EXPECT_EQ(labelChanges.count(), 1) << "told that it may have changed";
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ(sum.revision(), sumRevision);
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{2, 1}));

    // A real change runs both once, however often they are read.
    flag.set(true);
    EXPECT_EQ(label.value(), QStringLiteral("total -3"));
    EXPECT_EQ(label.value(), QStringLiteral("total -3"));
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{3, 2}));

    // invalidate() runs it whatever the inputs say.
    sum.invalidate();
    EXPECT_EQ(sum.value(), -3);
    EXPECT_EQ(sumRuns, 4);
}

}  // namespace
