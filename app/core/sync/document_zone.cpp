#include "core/sync/document_zone.h"

#include <cstdlib>

namespace {

QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

namespace DocumentZone {

std::optional<QString> refusalAt(const QDateTime &now)
{
    const int offset = now.toLocalTime().offsetFromUtc();
    if (offset == kUtcOffsetSeconds)
        return std::nullopt;
    return QStringLiteral("本机时区为 %1，与账号的其他设备（北京时间 %2）不同：各设备按北京时间记下修改时间，"
                          "时区不同会把记录的新旧弄反，已暂停同步，本机的数据和改动都还在。"
                          "请把系统时区改为北京时间（%2）后再同步")
        .arg(offsetText(offset), offsetText(kUtcOffsetSeconds));
}

}  // namespace DocumentZone
