#pragma once

#include "app_export.h"
#include "core/db/stream.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What every provider of the container has in common: a value that can change, and a
// signal that says so. Readers ask for the current value when told.
class LEDRA_APP_EXPORT ProviderNotifier : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

signals:
    // Emitted after the value (or the error) changed; read the new one from the provider.
    void changed();
};

// The latest value of a watched query. Listens from creation until the provider is
// destroyed (the container keeps it until the process ends). Before the first value it is
// loading; after a failed run it holds that error and keeps the last value readable; the
// next value clears the error.
template<class T>
class StreamProvider final : public ProviderNotifier
{
public:
    explicit StreamProvider(const Stream<T> &stream, QObject *parent = nullptr) : ProviderNotifier(parent)
    {
        m_subscription = stream.listen(
            this,
            [this](const T &value) {
                m_value = value;
                m_error = nullptr;
                emit changed();
            },
            [this](std::exception_ptr error) {
                m_error = error;
                emit changed();
            });
    }

    bool isLoading() const { return !m_value && !m_error; }
    bool hasValue() const { return m_value.has_value(); }
    const std::optional<T> &latest() const { return m_value; }
    // The latest value, or the fallback while there is none.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    std::exception_ptr error() const { return m_error; }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    Subscription m_subscription;
};

// A value computed from other providers: computed on first read, and again on the first
// read after one of them changed (each change of an input is passed on at once).
template<class T>
class ComputedProvider final : public ProviderNotifier
{
public:
    ComputedProvider(std::function<T()> compute, const std::vector<ProviderNotifier *> &inputs,
                     QObject *parent = nullptr)
        : ProviderNotifier(parent), m_compute(std::move(compute))
    {
        for (ProviderNotifier *input : inputs)
            connect(input, &ProviderNotifier::changed, this, &ComputedProvider::invalidate);
    }

    // Forgets the value (an input changed) and says so.
    void invalidate()
    {
        m_value.reset();
        emit changed();
    }

    const T &value() const
    {
        if (!m_value)
            m_value = m_compute();
        return *m_value;
    }

private:
    std::function<T()> m_compute;
    mutable std::optional<T> m_value;
};
