#pragma once

#include "core/db/stream.h"
#include "support/wait_for.h"

#include <QObject>

#include <exception>
#include <stdexcept>
#include <vector>

// Listens to a stream for the life of the object and keeps what it delivers.
template<class T>
class StreamRecorder
{
public:
    explicit StreamRecorder(const Stream<T> &stream)
        : m_subscription(stream.listen(
            &m_context, [this](const T &value) { m_values.push_back(value); },
            [this](std::exception_ptr error) { m_errors.push_back(error); }))
    {
    }

    const std::vector<T> &values() const { return m_values; }
    const std::vector<std::exception_ptr> &errors() const { return m_errors; }
    const T &last() const { return m_values.back(); }
    Subscription &subscription() { return m_subscription; }

    // Both throw when the stream has not delivered that many in the time a test allows.
    void waitForValues(size_t count)
    {
        waitUntil([&] { return m_values.size() >= count; });
    }
    void waitForErrors(size_t count)
    {
        waitUntil([&] { return m_errors.size() >= count; });
    }

private:
    static void waitUntil(const std::function<bool()> &done)
    {
        if (!spinUntil(done))
            throw std::runtime_error("the stream did not deliver in time");
    }

    QObject m_context;
    std::vector<T> m_values;
    std::vector<std::exception_ptr> m_errors;
    Subscription m_subscription;
};
