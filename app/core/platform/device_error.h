#pragma once

#include <QString>

#include <stdexcept>

// A device service failed: a file could not be written or read, a dialog or the camera
// could not do its work. what() is a ready-to-show Chinese message.
class DeviceError : public std::runtime_error
{
public:
    explicit DeviceError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
