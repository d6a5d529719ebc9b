/*
 * Holds the report page's choices in three small notifiers and signals a change only when the
 * value really differs. The range and the category choice live in memory, while the template is
 * read from the preference store once, on construction. Import and restore both go through save(),
 * the single place where the current template and its stored text are replaced.
 */
#include "core/reports/weekly_state.h"

#include "core/platform/preference_store.h"
#include "core/reports/weekly_labels.h"
#include "core/utils/date_utils.h"

WeeklyRangeNotifier::WeeklyRangeNotifier(const QDateTime &now, QObject *parent)
    : QObject(parent), m_now(now), m_range(defaultWeekRange(now))
{
}

void WeeklyRangeNotifier::set(const QDateTime &first, const QDateTime &second)
{
    if (first > second)
        setRange({second, first});
    else
        setRange({startOfDay(first), startOfDay(second)});
}

std::pair<QDateTime, QDateTime> WeeklyRangeNotifier::resetToThisWeek()
{
    setRange(defaultWeekRange(m_now));
    return m_range;
}

void WeeklyRangeNotifier::setNow(const QDateTime &now)
{
    // Compared against the old m_now, so it must run before m_now is replaced; afterwards a range
    // left at last week's default would look picked by the user and stay behind.
    const bool atDefault = m_range == defaultWeekRange(m_now);
    m_now = now;
    if (atDefault)
        setRange(defaultWeekRange(now));
}

void WeeklyRangeNotifier::setRange(std::pair<QDateTime, QDateTime> range)
{
    if (range == m_range)
        return;
    m_range = std::move(range);
    emit rangeChanged();
}

QStringList WeeklyCatFilterNotifier::setAll(const QStringList &categories)
{
    QStringList next;
    for (const QString &category : categories) {
        if (!next.contains(category))
            next.append(category);
    }
    // The comparison includes order, so the same categories in a new order count as a change.
    if (next != m_chosen) {
        m_chosen = next;
        emit chosenChanged();
    }
    return m_chosen;
}

QStringList effectiveWeeklyCats(const QStringList &options, const QStringList &chosen)
{
    if (chosen.isEmpty())
        return options;
    QStringList effective;
    for (const QString &option : options) {
        // With options A, B, C and chosen C, X the result is just C; a choice of only unknown
        // texts gives an empty list, not every option.
        if (chosen.contains(option))
            effective.append(option);
    }
    return effective;
}

namespace {

WeeklyTemplate storedTemplate(const PreferenceStore &prefs)
{
    const std::optional<QString> text = prefs.getString(QString::fromLatin1(kWeeklyTemplatePrefKey));
    if (!text || text->isEmpty())
        return WeeklyTemplate::defaultTemplate();
    try {
        return WeeklyTemplate::fromJsonText(*text);
    } catch (const WeeklyTemplateException &) {
        return WeeklyTemplate::defaultTemplate();
    }
}

}  // namespace

WeeklyTemplateNotifier::WeeklyTemplateNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_template(storedTemplate(prefs))
{
}

void WeeklyTemplateNotifier::save(const WeeklyTemplate &weeklyTemplate)
{
    const bool changed = weeklyTemplate != m_template;
    // Assigned before the signal so that slots reading name or jsonText see the new template.
    m_template = weeklyTemplate;
    if (changed)
        emit templateChanged();
    // Written even when nothing changed: after an invalid stored text the default is already
    // current, and restoring it must still replace that text.
    m_prefs.setString(QString::fromLatin1(kWeeklyTemplatePrefKey), m_template.toJsonText());
}

std::optional<QString> WeeklyTemplateNotifier::importFromText(const QString &text)
{
    try {
        save(WeeklyTemplate::fromJsonText(text));
    } catch (const WeeklyTemplateException &error) {
        return error.message();
    }
    return std::nullopt;
}

void WeeklyTemplateNotifier::restoreDefault()
{
    save(WeeklyTemplate::defaultTemplate());
}
