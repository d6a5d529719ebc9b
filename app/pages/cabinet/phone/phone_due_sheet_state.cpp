#include "pages/cabinet/phone/phone_due_sheet_state.h"

#include "core/files/cabinet_due.h"
#include "core/utils/date_utils.h"
#include "pages/cabinet/phone/cabinet_phone_texts.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QVariantMap>

#include <algorithm>

PhoneDueRange phoneDueRange(const QDateTime &now)
{
    const QDateTime today = startOfDay(now);
    return {today.addSecs(-31536000), today.addSecs(94608000)};
}

QDateTime phoneDuePickerStart(const std::optional<QDateTime> &due, const QDateTime &now)
{
    const QDateTime wanted = due && due->isValid() ? startOfDay(*due) : startOfDay(now).addSecs(86400);
    return phoneDuePicked(wanted, now);
}

QDateTime phoneDuePicked(const QDateTime &picked, const QDateTime &now)
{
    const PhoneDueRange range = phoneDueRange(now);
    return startOfDay(std::clamp(picked, range.first, range.last));
}

PhoneDueSheetState::PhoneDueSheetState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

void PhoneDueSheetState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void PhoneDueSheetState::attach(ProviderContainer &providers)
{
    setNow(providers.foundation().nowProvider());
    // A sheet left open over midnight offers the new day's quick dates; the due shown stays.
    QPointer<ProviderContainer> container = &providers;
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this, container] {
        if (container)
            setNow(container->foundation().nowProvider());
    });
}

void PhoneDueSheetState::setNow(const QDateTime &now)
{
    m_now = now;
    emit changed();
}

void PhoneDueSheetState::setDue(const QDateTime &due)
{
    if (due == m_due)
        return;
    m_due = due;
    emit changed();
}

void PhoneDueSheetState::setDone(bool done)
{
    if (done == m_done)
        return;
    m_done = done;
    emit changed();
}

QString PhoneDueSheetState::currentLine() const
{
    if (!hasDue())
        return QString();
    return QStringLiteral("当前期限：") + fmtDate(m_due) + (m_done ? QStringLiteral(" · 已办结") : QString());
}

QString PhoneDueSheetState::doneLabel() const
{
    return m_done ? QStringLiteral("撤销办结") : QStringLiteral("办结（提醒止熄）");
}

QVariantList PhoneDueSheetState::quickOptions() const
{
    static const QString keys[] = {QStringLiteral("fm-due-quick-1"), QStringLiteral("fm-due-quick-3"),
                                   QStringLiteral("fm-due-quick-friday")};
    QVariantList options;
    const std::vector<QuickDueOption> quick = quickDueOptions(m_now);
    for (size_t i = 0; i < quick.size() && i < 3; ++i) {
        options.append(
            QVariantMap{{QStringLiteral("key"), keys[i]},
                        {QStringLiteral("label"), quick[i].label + QLatin1Char(' ') + fmtDueShort(quick[i].date)},
                        {QStringLiteral("date"), quick[i].date}});
    }
    return options;
}

QDateTime PhoneDueSheetState::pickerStart() const
{
    return phoneDuePickerStart(hasDue() ? std::optional(m_due) : std::nullopt, m_now);
}
