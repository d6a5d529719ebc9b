#pragma once

#include "core/platform/device_error.h"

#include <QString>

// The native side answered a call on a named channel with an error: a code of its own and
// a ready-to-show message.
class ChannelError : public DeviceError
{
public:
    ChannelError(QString code, const QString &message)
        : DeviceError(message.isEmpty() ? code : message), m_code(std::move(code))
    {
    }
    QString code() const { return m_code; }

private:
    QString m_code;
};

// Nobody answers a named channel: the native side of the feature is not present (the host
// program answers none of the channels).
class MissingChannelHandler : public DeviceError
{
public:
    MissingChannelHandler(QString channel, QString method)
        : DeviceError(QStringLiteral("当前设备不支持此功能")), m_channel(std::move(channel)),
          m_method(std::move(method))
    {
    }
    QString channel() const { return m_channel; }
    QString method() const { return m_method; }

private:
    QString m_channel;
    QString m_method;
};
