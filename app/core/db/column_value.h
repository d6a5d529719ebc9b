#pragma once

#include <QDebug>
#include <QString>

#include <optional>

// One field of a partial row: absent (not written), or present with a value that may be
// null (SQL NULL). Also the argument form of the nullable fields of a row's copyWith.
template<class T>
class ColumnValue
{
public:
    // Absent.
    ColumnValue() = default;
    // Present with a value.
    ColumnValue(T value) : m_present(true), m_value(std::move(value)) {}
    // Present with the value or null.
    ColumnValue(std::optional<T> value) : m_present(true), m_value(std::move(value)) {}

    static ColumnValue absent() { return {}; }
    static ColumnValue null() { return ColumnValue(std::optional<T>()); }

    bool present() const { return m_present; }
    bool isNull() const { return m_present && !m_value.has_value(); }
    // The value when present and not null; check first.
    const T &value() const { return *m_value; }
    const std::optional<T> &optional() const { return m_value; }

    // The value when present, else the fallback.
    std::optional<T> valueOr(const std::optional<T> &fallback) const { return m_present ? m_value : fallback; }

    bool operator==(const ColumnValue &other) const = default;

private:
    bool m_present = false;
    std::optional<T> m_value;
};
