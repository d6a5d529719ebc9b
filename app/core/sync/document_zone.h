#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The time zone of the synchronised documents. Their times are wall-clock texts without an
// offset, as the account's devices have always written them: Beijing time (UTC+08:00, no
// daylight saving). A device whose local zone differs would read every time of another device
// as another instant (a device on UTC takes each as eight hours later) and so mistake which
// copy of a record is the latest; it does not sync until its zone agrees.
namespace DocumentZone {

inline constexpr int kUtcOffsetSeconds = 8 * 3600;

// Nothing when the device's local zone at `now` is the documents' zone; else the
// ready-to-show reason why the device does not sync.
std::optional<QString> refusalAt(const QDateTime &now);

}  // namespace DocumentZone
