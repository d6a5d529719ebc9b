#pragma once

#include "app_export.h"
#include "core/calendar/duty_roster.h"
#include "pages/calendar/calendar_rows_model.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class DutyRosterStore;
class ProviderContainer;

// What the duty fold bar, the today card and the month ledger card show, rebuilt once per
// change of the roster: today's duty person, the user's own next turn, the check-in of the
// user's own duty, and the ledger of today's month with its totals. The check-in dialog's
// facts are taken when it opens; its confirmation is the cards' only write.
class LEDRA_APP_EXPORT DutyCardsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool hasMembers READ hasMembers NOTIFY changed)
    // The name of today's member, "—" when nobody is on duty.
    Q_PROPERTY(QString nameShown READ nameShown NOTIFY changed)
    // True when the user is on duty today.
    Q_PROPERTY(bool mine READ mine NOTIFY changed)
    Q_PROPERTY(bool selfBound READ selfBound NOTIFY changed)
    Q_PROPERTY(QString ownTurnLine READ ownTurnLine NOTIFY changed)
    // The label of today's origin when it is not the plain rotation, else empty.
    Q_PROPERTY(QString originLabel READ originLabel NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // The check-in button shows while the user is on duty today; done once checked in.
    Q_PROPERTY(bool checkinShown READ checkinShown NOTIFY changed)
    Q_PROPERTY(bool checkinDone READ checkinDone NOTIFY changed)
    Q_PROPERTY(QString ledgerTitle READ ledgerTitle NOTIFY changed)
    Q_PROPERTY(QString ledgerSummary READ ledgerSummary NOTIFY changed)
    Q_PROPERTY(CalendarRowsModel *ledger READ ledger CONSTANT)
    // The check-in dialog, as prepared by openCheckin().
    Q_PROPERTY(bool dialogDone READ dialogDone NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogText READ dialogText NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogCountLine READ dialogCountLine NOTIFY dialogChanged)

public:
    explicit DutyCardsState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    // Over a store of its own, with today given (tests).
    void attach(DutyRosterStore &store, const QDate &today);

    bool hasMembers() const { return !roster().config.members.isEmpty(); }
    QString nameShown() const { return m_nameShown; }
    bool mine() const { return m_mine; }
    bool selfBound() const { return roster().config.self().has_value(); }
    QString ownTurnLine() const { return m_ownTurnLine; }
    QString originLabel() const { return m_originLabel; }
    QString note() const { return m_note; }
    bool checkinShown() const { return selfBound() && m_mine; }
    bool checkinDone() const;
    QString ledgerTitle() const;
    QString ledgerSummary() const { return m_ledgerSummary; }
    CalendarRowsModel *ledger() { return &m_ledger; }
    bool dialogDone() const { return m_dialogDone; }
    QString dialogTitle() const;
    QString dialogText() const { return m_dialogText; }
    QString dialogCountLine() const { return m_dialogCountLine; }

    // Pushes the duty roster page.
    Q_INVOKABLE void openRoster();
    // Prepares the dialog for the user's own check-in of today.
    Q_INVOKABLE void openCheckin();
    // The same for any member and day (the dialog reads the roster once, here).
    void openCheckinFor(const QDate &day, const QString &memberId);
    // Confirms the dialog: checks in or undoes it, then reports through toastRequested.
    // False (with the failure toast) when the write failed.
    Q_INVOKABLE bool confirmCheckin();

signals:
    void changed();
    void dialogChanged();
    void toastRequested(const QString &message, const QString &icon);

public:
    void classBegin() override {}
    void componentComplete() override;

private:
    const DutyRosterData &roster() const;
    void rebuild();

    QPointer<DutyRosterStore> m_store;
    QPointer<ProviderContainer> m_providers;
    QDate m_today;
    QString m_nameShown;
    bool m_mine = false;
    QString m_ownTurnLine;
    QString m_originLabel;
    QString m_note;
    QString m_ledgerSummary;
    CalendarRowsModel m_ledger;

    QDate m_dialogDay;
    QString m_dialogMember;
    QString m_dialogName;
    bool m_dialogDone = false;
    QString m_dialogText;
    QString m_dialogCountLine;
};
