#pragma once

#include "core/db/stream.h"
#include "support/wait_for.h"

#include <QObject>

#include <exception>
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

    void waitForValues(size_t count) { spinUntil([&] { return m_values.size() >= count; }); }
    void waitForErrors(size_t count) { spinUntil([&] { return m_errors.size() >= count; }); }

private:
    QObject m_context;
    std::vector<T> m_values;
    std::vector<std::exception_ptr> m_errors;
    Subscription m_subscription;
};
