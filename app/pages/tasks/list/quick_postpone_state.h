#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rows of the quick postpone sheet for one deadline and the current time, each with
// the exact deadline it gives. The sheet writes nothing: the caller saves the chosen
// deadline.
class LEDRA_APP_EXPORT QuickPostponeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime deadline READ deadline WRITE setDeadline NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    // Each row as {id, label, icon, preview}.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    // Whether the calendar should start with a time of day (the deadline is not end of day).
    Q_PROPERTY(bool deadlineTimed READ deadlineTimed NOTIFY changed)

public:
    explicit QuickPostponeState(QObject *parent = nullptr);

    QDateTime deadline() const { return m_deadline; }
    void setDeadline(const QDateTime &deadline);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    QVariantList options() const;
    bool deadlineTimed() const;

    // The deadline of a quick row; an invalid date-time for "custom" and unknown ids.
    Q_INVOKABLE QDateTime deadlineFor(const QString &id) const;

signals:
    void changed();

private:
    QDateTime m_deadline;
    QDateTime m_now;
};
