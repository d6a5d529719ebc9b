#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A failure that carries one ready-to-show Chinese text: screens show message() unchanged.
// Subclasses name the kind of failure and repeat raise() and clone() so that the type
// survives a trip through a QFuture.
class ShownError : public QException
{
public:
    explicit ShownError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    void raise() const override { throw *this; }
    ShownError *clone() const override { return new ShownError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};
