#pragma once

#include "providers/provider_value.h"

#include <memory>
#include <utility>

// One value of a cabinet screen's view state (the selected folder, the expanded folders, the
// sort order ...), kept for the whole run by the screen's page state (FmViewState,
// CabinetViewChoices) and never stored. Every change replaces the value; an equal value changes
// nothing and says nothing.
template<class T>
class FmValueNotifier final : public ProviderNotifier
{
public:
    explicit FmValueNotifier(T initial, QObject *parent = nullptr)
        : ProviderNotifier(parent), m_value(std::move(initial))
    {
    }

    const T &value() const { return m_value; }
    void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
};

// The value held in slot, made there with initial on first use.
template<class T>
FmValueNotifier<T> &fmValue(std::unique_ptr<FmValueNotifier<T>> &slot, T initial)
{
    if (!slot)
        slot = std::make_unique<FmValueNotifier<T>>(std::move(initial));
    return *slot;
}
