#pragma once

#include "app_export.h"

#include <QDateTime>
#include <optional>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The custom date picker's range around today's start: a year back, three years ahead.
struct PhoneDueRange
{
    QDateTime first;
    QDateTime last;
};

LEDRA_APP_EXPORT PhoneDueRange phoneDueRange(const QDateTime &now);
// The day the picker opens on: the due date or else tomorrow, brought into the range (the
// picker cannot open outside it), as the start of its day.
LEDRA_APP_EXPORT QDateTime phoneDuePickerStart(const std::optional<QDateTime> &due, const QDateTime &now);
// A picked day as the start of that day, kept inside the range.
LEDRA_APP_EXPORT QDateTime phoneDuePicked(const QDateTime &picked, const QDateTime &now);

// The due-date sheet "设置办理期限" of one cabinet file, as the file was when its actions
// opened: the current deadline line, the three quick choices (明天, 3 天后, 下周五) with their
// days, the custom picker's start, and the label of the done row. It reads the clock once,
// when it is made. The writes belong to the opener (CabinetActionsState).
class LEDRA_APP_EXPORT PhoneDueSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QDateTime due READ due WRITE setDue NOTIFY changed)
    Q_PROPERTY(bool done READ done WRITE setDone NOTIFY changed)
    Q_PROPERTY(bool hasDue READ hasDue NOTIFY changed)
    // "当前期限：03-07 周五", with " · 已办结" for a done file.
    Q_PROPERTY(QString currentLine READ currentLine NOTIFY changed)
    // "撤销办结" for a done file, else "办结（提醒止熄）".
    Q_PROPERTY(QString doneLabel READ doneLabel NOTIFY changed)
    // {key, label, date} of the three quick choices.
    Q_PROPERTY(QVariantList quickOptions READ quickOptions NOTIFY changed)
    Q_PROPERTY(QDateTime pickerStart READ pickerStart NOTIFY changed)
    // The "now" of the sheet (today in the date picker).
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    // The first and last day the custom picker offers.
    Q_PROPERTY(QDateTime pickerFirst READ pickerFirst NOTIFY changed)
    Q_PROPERTY(QDateTime pickerLast READ pickerLast NOTIFY changed)

public:
    explicit PhoneDueSheetState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void setNow(const QDateTime &now);
    void classBegin() override {}
    void componentComplete() override;

    QDateTime due() const { return m_due; }
    void setDue(const QDateTime &due);
    bool done() const { return m_done; }
    void setDone(bool done);
    bool hasDue() const { return m_due.isValid(); }
    QString currentLine() const;
    QString doneLabel() const;
    QVariantList quickOptions() const;
    QDateTime pickerStart() const;
    QDateTime now() const { return m_now; }
    QDateTime pickerFirst() const { return phoneDueRange(m_now).first; }
    QDateTime pickerLast() const { return phoneDueRange(m_now).last; }

    // The day to store for a picked date.
    Q_INVOKABLE QDateTime picked(const QDateTime &date) const { return phoneDuePicked(date, m_now); }

signals:
    void changed();

private:
    QDateTime m_now;
    QDateTime m_due;
    bool m_done = false;
};
