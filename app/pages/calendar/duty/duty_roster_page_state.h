#pragma once

#include "app_export.h"
#include "core/calendar/duty_roster.h"
#include "pages/calendar/calendar_rows_model.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DutyRosterStore;
class ProviderContainer;

// The duty roster page: the rotation list, the user's member, the anchor day, absences,
// swaps and covers, and the 14 days ahead, all rebuilt once per change of the roster. Every
// change goes straight to the roster store; a write that fails is reported through
// toastRequested and leaves the open sheet's entries as they were. The add-absence and
// add-swap sheets keep their entries here while they are open.
class LEDRA_APP_EXPORT DutyRosterPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(CalendarRowsModel *members READ members CONSTANT)
    Q_PROPERTY(CalendarRowsModel *absences READ absences CONSTANT)
    Q_PROPERTY(CalendarRowsModel *swaps READ swaps CONSTANT)
    Q_PROPERTY(CalendarRowsModel *preview READ preview CONSTANT)
    Q_PROPERTY(bool hasMembers READ hasMembers NOTIFY rosterChanged)
    Q_PROPERTY(QString anchorKey READ anchorKey NOTIFY rosterChanged)
    Q_PROPERTY(QDateTime anchorDate READ anchorDate NOTIFY rosterChanged)
    // The days the date pickers offer: 2020-01-01 to 2035-01-01.
    Q_PROPERTY(QDateTime firstPickable READ firstPickable CONSTANT)
    Q_PROPERTY(QDateTime lastPickable READ lastPickable CONSTANT)
    // {id, label, leaderOnly}, one per member in list order, for the member pickers.
    Q_PROPERTY(QVariantList memberChoices READ memberChoices NOTIFY rosterChanged)
    // The add-absence sheet.
    Q_PROPERTY(QString absenceMemberId READ absenceMemberId WRITE setAbsenceMemberId NOTIFY absenceFormChanged)
    Q_PROPERTY(QString absenceStartKey READ absenceStartKey NOTIFY absenceFormChanged)
    Q_PROPERTY(QString absenceEndKey READ absenceEndKey NOTIFY absenceFormChanged)
    Q_PROPERTY(QDateTime absenceStart READ absenceStart NOTIFY absenceFormChanged)
    Q_PROPERTY(QDateTime absenceEnd READ absenceEnd NOTIFY absenceFormChanged)
    // The add-swap sheet; swapKind 0 swap, 1 cover.
    Q_PROPERTY(QString swapDayKey READ swapDayKey NOTIFY swapFormChanged)
    Q_PROPERTY(QDateTime swapDay READ swapDay NOTIFY swapFormChanged)
    Q_PROPERTY(int swapKind READ swapKind WRITE setSwapKind NOTIFY swapFormChanged)
    Q_PROPERTY(QString swapFirstId READ swapFirstId WRITE setSwapFirstId NOTIFY swapFormChanged)
    Q_PROPERTY(QString swapSecondId READ swapSecondId WRITE setSwapSecondId NOTIFY swapFormChanged)
    Q_PROPERTY(QString swapFirstCaption READ swapFirstCaption NOTIFY swapFormChanged)
    Q_PROPERTY(QString swapSecondCaption READ swapSecondCaption NOTIFY swapFormChanged)

public:
    explicit DutyRosterPageState(QObject *parent = nullptr);

    // Follows the container's roster store from its "now" on. Made in QML, the state attaches
    // itself to the engine's container.
    void attach(ProviderContainer &providers);
    // The same over a store of its own, with today given (tests).
    void attach(DutyRosterStore &store, const QDate &today);

    CalendarRowsModel *members() { return &m_members; }
    CalendarRowsModel *absences() { return &m_absences; }
    CalendarRowsModel *swaps() { return &m_swaps; }
    CalendarRowsModel *preview() { return &m_preview; }
    bool hasMembers() const { return !roster().config.members.isEmpty(); }
    QString anchorKey() const;
    QDateTime anchorDate() const { return QDateTime(roster().config.anchor, QTime(0, 0)); }
    static QDateTime firstPickable();
    static QDateTime lastPickable();
    QVariantList memberChoices() const;

    QString absenceMemberId() const { return m_absenceMember; }
    void setAbsenceMemberId(const QString &id);
    QString absenceStartKey() const;
    QString absenceEndKey() const;
    QDateTime absenceStart() const { return QDateTime(m_absenceStart, QTime(0, 0)); }
    QDateTime absenceEnd() const { return QDateTime(m_absenceEnd, QTime(0, 0)); }
    QString swapDayKey() const;
    QDateTime swapDay() const { return QDateTime(m_swapDay, QTime(0, 0)); }
    int swapKind() const { return int(m_swapKind); }
    void setSwapKind(int kind);
    QString swapFirstId() const { return m_swapFirst; }
    void setSwapFirstId(const QString &id);
    QString swapSecondId() const { return m_swapSecond; }
    void setSwapSecondId(const QString &id);
    QString swapFirstCaption() const;
    QString swapSecondCaption() const;

    // Members. Each returns whether the change was stored (or needed no write). A name the
    // roster's rules refuse (dutyNameProblem), or a member past the most a roster holds, is
    // refused with its reason.
    Q_INVOKABLE bool addMember(const QString &name, bool leaderOnly);
    Q_INVOKABLE bool renameMember(const QString &id, const QString &name);
    Q_INVOKABLE bool setLeaderOnly(const QString &id, bool on);
    Q_INVOKABLE bool bindSelf(const QString &id);
    Q_INVOKABLE bool unbindSelf();
    Q_INVOKABLE bool removeMember(const QString &id);
    // newIndex counts after the member was taken out of the list.
    Q_INVOKABLE bool moveMember(int oldIndex, int newIndex);
    // The confirmation text of removing the member.
    Q_INVOKABLE QString removeQuestion(const QString &id) const;
    Q_INVOKABLE QString memberName(const QString &id) const;
    Q_INVOKABLE bool setAnchor(const QDateTime &picked);
    Q_INVOKABLE bool removeAbsence(const QString &id);
    Q_INVOKABLE bool removeSwap(const QString &id);

    // The add-absence sheet: false (with the refusal toast) when it cannot open; else its
    // entries start afresh.
    Q_INVOKABLE bool openAbsenceForm();
    Q_INVOKABLE void pickAbsenceStart(const QDateTime &picked);
    Q_INVOKABLE void pickAbsenceEnd(const QDateTime &picked);
    // True when the absence was stored and the sheet may close.
    Q_INVOKABLE bool saveAbsence(const QString &reason);
    Q_INVOKABLE bool openSwapForm();
    Q_INVOKABLE void pickSwapDay(const QDateTime &picked);
    Q_INVOKABLE bool saveSwap();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void rosterChanged();
    void absenceFormChanged();
    void swapFormChanged();
    // A ready-to-show line; icon: "info_outline" for a refusal, "error_outline" for a failed
    // write, "person_pin" for a binding.
    void toastRequested(const QString &message, const QString &icon);

private:
    const DutyRosterData &roster() const;
    bool stored(const std::optional<QString> &failure);
    void refuse(const QString &message);
    // True (after the refusal toast) when the roster's rules refuse the name.
    bool refusedName(const QString &name);
    void rebuild();
    QString nameOrDash(const QString &id) const;

    QPointer<DutyRosterStore> m_store;
    QDate m_today;

    QString m_absenceMember;
    QDate m_absenceStart;
    QDate m_absenceEnd;
    QDate m_swapDay;
    DutySwapKind m_swapKind = DutySwapKind::swap;
    QString m_swapFirst;
    QString m_swapSecond;

    CalendarRowsModel m_members;
    CalendarRowsModel m_absences;
    CalendarRowsModel m_swaps;
    CalendarRowsModel m_preview;
};
