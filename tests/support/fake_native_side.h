#pragma once

#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>
#include <QVariant>

#include <exception>
#include <memory>

// The native side of one named channel, as a test sets it up: answers each method with a
// value, an error, or a future the test finishes later, and records every call it gets.
class FakeNativeSide
{
public:
    struct Call
    {
        QString method;
        QVariant arguments;
    };

    FakeNativeSide(PlatformChannels &channels, QString channel) : m_channels(channels), m_channel(std::move(channel))
    {
        m_channels.setPlatformHandler(m_channel, [this](const QString &method, const QVariant &arguments) {
            calls.append({method, arguments});
            if (const auto held = m_held.take(method))
                return held->future();
            if (const auto error = m_errors.value(method))
                return failedFuture<QVariant>(error);
            return readyFuture(m_answers.value(method));
        });
    }
    ~FakeNativeSide() { m_channels.setPlatformHandler(m_channel, {}); }

    void answer(const QString &method, const QVariant &value) { m_answers.insert(method, value); }

    template<class E>
    void fail(const QString &method, const E &error)
    {
        m_errors.insert(method, std::make_exception_ptr(error));
    }

    // The next call of the method waits until the test finishes the returned promise.
    std::shared_ptr<QPromise<QVariant>> hold(const QString &method)
    {
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        m_held.insert(method, promise);
        return promise;
    }

    QList<Call> calls;

private:
    PlatformChannels &m_channels;
    QString m_channel;
    QHash<QString, QVariant> m_answers;
    QHash<QString, std::exception_ptr> m_errors;
    QHash<QString, std::shared_ptr<QPromise<QVariant>>> m_held;
};
