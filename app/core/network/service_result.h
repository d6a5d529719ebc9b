#pragma once

#include <QString>

#include <optional>

// The outcome of a service call for a screen: its value, or the ready-to-show text of why
// there is none.
template<class T>
struct ServiceResult
{
    std::optional<T> value;
    QString error;

    static ServiceResult success(T value) { return {std::move(value), {}}; }
    static ServiceResult failure(QString message) { return {std::nullopt, std::move(message)}; }
    bool succeeded() const { return value.has_value(); }
};
