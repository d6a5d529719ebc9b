/*
 * Checks that FutureSequence runs asynchronous jobs strictly one after another, and that a failed
 * job neither stops the later ones nor hides its error from its own caller. noted() builds jobs
 * that write their start and end to a shared log, whose final order is the proof.
 */
#include "core/platform/future_sequence.h"

#include "support/wait_for.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A job that notes its start, finishes after the given time and then notes its end.
std::function<QFuture<int>()> noted(QStringList &log, int value, int millis, bool fails = false)
{
    return [&log, value, millis, fails] {
        log << QStringLiteral("start %1").arg(value);
        // QPromise cannot be copied, and the timer needs it after this call has returned, so it is
        // shared.
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        QTimer::singleShot(millis, [&log, promise, value, fails] {
            log << QStringLiteral("end %1").arg(value);
            if (fails)
                promise->setException(std::make_exception_ptr(std::runtime_error("failed")));
            else
                promise->addResult(value);
            promise->finish();
        });
        return promise->future();
    };
}

TEST(FutureSequence, aJobStartsOnlyAfterThePreviousOneHasEndedEvenWhenThatOneFailed)
{
    QObject context;
    FutureSequence sequence(&context);
    QStringList log;
    // The first job takes 30 ms and the second none, so without the sequence "start 2" would come
    // before "end 1".
    const QFuture<int> first = sequence.add<int>(noted(log, 1, 30, true));
    QFuture<int> second = sequence.add<int>(noted(log, 2, 0));
    // The caller may chain on its future without disturbing the sequence.
    int doubled = 0;
    const QFuture<void> chained = second.then([&doubled](int v) { doubled = 2 * v; });
    // Throws before there is any future, and writes nothing to the log, hence no entry for 3
    // below.
    const QFuture<int> third = sequence.add<int>([]() -> QFuture<int> { throw std::runtime_error("at once"); });
    const QFuture<int> fourth = sequence.add<int>(noted(log, 4, 0));

    EXPECT_THROW(waitFor(first), std::runtime_error);
    EXPECT_EQ(waitFor(second), 2);
    waitFor(chained);
    EXPECT_THROW(waitFor(third), std::runtime_error);
    EXPECT_EQ(waitFor(fourth), 4);
    EXPECT_EQ(doubled, 4);
    EXPECT_EQ(log, (QStringList{"start 1", "end 1", "start 2", "end 2", "start 4", "end 4"}));
}

}  // namespace
