#pragma once

#include "providers/provider_value.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The slots the provider groups keep their providers in: each is made on its first use and the
// same one is handed out afterwards.

template<class T>
StreamProvider<T> &streamSlot(std::unique_ptr<StreamProvider<T>> &slot, const std::function<Stream<T>()> &make)
{
    if (!slot)
        slot = std::make_unique<StreamProvider<T>>(make());
    return *slot;
}

template<class T>
ComputedProvider<T> &computedSlot(std::unique_ptr<ComputedProvider<T>> &slot, std::function<T()> compute,
                                  const std::vector<ProviderNotifier *> &inputs)
{
    if (!slot)
        slot = std::make_unique<ComputedProvider<T>>(std::move(compute), inputs);
    return *slot;
}

// A notifier or service made from nothing but itself.
template<class T>
T *plainSlot(std::unique_ptr<T> &slot)
{
    if (!slot)
        slot = std::make_unique<T>();
    return slot.get();
}
