/*
 * Holds the services it is given and forwards toasts and push requests to their callbacks,
 * ignoring a call whose callback is empty.
 */
#include "providers/task_sheet_services.h"

TaskSheetServices::TaskSheetServices(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts)) {}

void TaskSheetServices::toast(const QString &message, const QString &icon) const
{
    if (m_parts.toast)
        m_parts.toast(message, icon);
}

void TaskSheetServices::requestKvPush(const QString &key) const
{
    if (m_parts.requestKvPush)
        m_parts.requestKvPush(key);
}
