#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// A statement failed, or a row could not be read. Carries SQLite's message.
class SqlError : public std::runtime_error
{
public:
    explicit SqlError(const QString &message, int code = 0) : std::runtime_error(message.toStdString()), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A write refused before any SQL ran: required columns missing or nulls where none may be.
class DataError : public std::runtime_error
{
public:
    DataError(const QString &table, QStringList fields)
        : std::runtime_error(
            QStringLiteral("Invalid data for %1: %2").arg(table, fields.join(QStringLiteral(", "))).toStdString()),
          m_fields(std::move(fields))
    {
    }
    // With a reason per field, e.g. "required on insert"; the message lists "field (reason)".
    DataError(const QString &table, QStringList fields, const QStringList &reasons)
        : std::runtime_error(
            QStringLiteral("Invalid data for %1: %2").arg(table, describe(fields, reasons)).toStdString()),
          m_fields(std::move(fields))
    {
    }
    const QStringList &fields() const { return m_fields; }

private:
    static QString describe(const QStringList &fields, const QStringList &reasons)
    {
        QStringList parts;
        for (qsizetype i = 0; i < fields.size(); ++i)
            parts << (i < reasons.size() ? QStringLiteral("%1 (%2)").arg(fields[i], reasons[i]) : fields[i]);
        return parts.join(QStringLiteral(", "));
    }

    QStringList m_fields;
};
