#pragma once

#include "app_export.h"
#include "core/db/stream.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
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
    explicit ProviderNotifier(QObject *parent = nullptr) : QObject(parent)
    {
        connect(this, &ProviderNotifier::changed, this, [this] { ++m_changes; });
    }

    // Rises with each change of the value: a reader that remembers it knows whether anything
    // changed since it last looked. Counts the changed signals unless a provider says more
    // exactly (ComputedProvider).
    virtual quint64 revision() const { return m_changes; }

signals:
    // Emitted after the value (or the error) changed, or may have changed; read the new one
    // from the provider.
    void changed();

private:
    quint64 m_changes = 0;
};

// The latest value of a watched query. Listens from creation until the provider is
// destroyed (the container keeps it until the process ends). Before the first value it is
// loading; after a failed run it holds that error and keeps the last value readable; the
// next value clears the error. A result equal to the value held changes nothing and says
// nothing. Values are shared, never copied: readers take a reference or the shared value.
// When the stream tells which rows a new value changed, the provider takes its word for it
// (no ids: an equal value) instead of comparing the values, and keeps the ids for readers
// that follow the value row by row (changedIdsSince).
template<class T>
class StreamProvider final : public ProviderNotifier
{
public:
    explicit StreamProvider(const Stream<T> &stream, QObject *parent = nullptr) : ProviderNotifier(parent)
    {
        // The stream's own shared value is held (a watch that patches its last result keeps
        // the same one): a new result costs no copy here.
        m_subscription = stream.listenShared(
            this,
            [this](std::shared_ptr<const T> value, const std::optional<QSet<qint64>> &changedIds) {
                if (m_value && !m_error) {
                    if (changedIds ? changedIds->isEmpty() : sameAsHeld(*value, value))
                        return;
                }
                m_before = m_value;
                m_changedIds = m_value ? changedIds : std::nullopt;
                m_value = std::move(value);
                m_error = nullptr;
                emit changed();
            },
            [this](std::exception_ptr error) {
                m_error = error;
                emit changed();
            });
    }

    bool isLoading() const { return !m_value && !m_error; }
    bool hasValue() const { return m_value != nullptr; }
    // The latest value; null before the first one. Valid until the next change.
    const T *latest() const { return m_value.get(); }
    // The latest value for a reader that keeps it past the next change; null before the first.
    std::shared_ptr<const T> shared() const { return m_value; }
    // The ids of the rows in which the latest value differs from `earlier` (added, gone or
    // changed), as the stream told them, when `earlier` is the value held just before the
    // latest one; nothing otherwise (the stream did not say, or `earlier` is older or another
    // value).
    std::optional<QSet<qint64>> changedIdsSince(const std::shared_ptr<const T> &earlier) const
    {
        if (!earlier || !m_changedIds || m_before.lock() != earlier)
            return std::nullopt;
        return m_changedIds;
    }
    // The latest value, or an empty one while there is none. Valid until the next change.
    const T &valueOrEmpty() const
    {
        static const T empty{};
        return m_value ? *m_value : empty;
    }
    // The latest value, or the fallback while there is none (a copy: for small values).
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    std::exception_ptr error() const { return m_error; }

private:
    bool sameAsHeld(const T &value, const std::shared_ptr<const T> &shared) const
    {
        if (m_value == shared)
            return true;
        if constexpr (std::equality_comparable<T>)
            return *m_value == value;
        return false;
    }

    std::shared_ptr<const T> m_value;
    std::exception_ptr m_error;
    // The value held before m_value (not kept alive: only to know it again) and the rows the
    // stream said m_value changed from it.
    std::weak_ptr<const T> m_before;
    std::optional<QSet<qint64>> m_changedIds;
    Subscription m_subscription;
};

// A value computed from other providers. Each change of an input is passed on at once as
// "may have changed"; the value is computed on the first read, and again on a read after an
// input's revision moved (or after invalidate()). A recomputed value equal to the one held
// keeps the revision, so that readers further on need not recompute either.
template<class T>
class ComputedProvider final : public ProviderNotifier
{
public:
    ComputedProvider(std::function<T()> compute, const std::vector<ProviderNotifier *> &inputs,
                     QObject *parent = nullptr)
        : ProviderNotifier(parent), m_compute(std::move(compute)), m_inputs(inputs)
    {
        for (ProviderNotifier *input : inputs)
            connect(input, &ProviderNotifier::changed, this, &ProviderNotifier::changed);
    }

    // Computes the value again on the next read, whatever the inputs say (something outside
    // them changed), and says so.
    void invalidate()
    {
        m_forced = true;
        emit changed();
    }

    const T &value() const
    {
        refresh();
        return *m_value;
    }

    quint64 revision() const override
    {
        refresh();
        return m_revision;
    }

private:
    void refresh() const
    {
        // Reading an input's revision brings a computed input up to date first.
        std::vector<quint64> seen;
        seen.reserve(m_inputs.size());
        for (const ProviderNotifier *input : m_inputs)
            seen.push_back(input->revision());
        if (m_value && !m_forced && seen == m_seen)
            return;
        m_seen = std::move(seen);
        m_forced = false;
        T next = m_compute();
        if constexpr (std::equality_comparable<T>) {
            if (m_value && *m_value == next)
                return;
        }
        m_value = std::move(next);
        ++m_revision;
    }

    std::function<T()> m_compute;
    std::vector<ProviderNotifier *> m_inputs;
    mutable std::optional<T> m_value;
    mutable std::vector<quint64> m_seen;
    mutable bool m_forced = false;
    mutable quint64 m_revision = 0;
};
