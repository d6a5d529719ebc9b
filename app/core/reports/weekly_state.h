#pragma once

#include "core/reports/weekly_template.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class PreferenceStore;

// The state behind the weekly report page: the days reported, the categories chosen, and the
// weekly template. Only the template is stored; the rest starts afresh at each run and lives
// as long as the provider container.

inline constexpr char kWeeklyTemplatePrefKey[] = "weekly_template_v1";

// The range of the report, by calendar days: it starts as Monday to Friday of the week of
// `now` (the container's "now"; it follows a new day through setNow()).
class WeeklyRangeNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime start READ start NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime end READ end NOTIFY rangeChanged)

public:
    explicit WeeklyRangeNotifier(const QDateTime &now, QObject *parent = nullptr);

    QDateTime start() const { return m_range.first; }
    QDateTime end() const { return m_range.second; }
    std::pair<QDateTime, QDateTime> range() const { return m_range; }

    // Two dates in order become the midnights of their days; a first date after the second
    // swaps them, keeping their times.
    Q_INVOKABLE void set(const QDateTime &first, const QDateTime &second);
    // Back to the default week of `now`; gives it.
    std::pair<QDateTime, QDateTime> resetToThisWeek();
    // A new "now" (the day rolled over): a range still at the old default week moves to the
    // new one; a range the user picked stays.
    void setNow(const QDateTime &now);

signals:
    void rangeChanged();

private:
    void setRange(std::pair<QDateTime, QDateTime> range);

    QDateTime m_now;
    std::pair<QDateTime, QDateTime> m_range;
};

// The categories chosen for the report; none chosen means every category.
class WeeklyCatFilterNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList chosen READ chosen NOTIFY chosenChanged)

public:
    using QObject::QObject;

    // Each chosen text once, in the order first given.
    QStringList chosen() const { return m_chosen; }

    // Replaces the choice with the given texts (repeats collapse); gives the new choice.
    Q_INVOKABLE QStringList setAll(const QStringList &categories);

signals:
    void chosenChanged();

private:
    QStringList m_chosen;
};

// The categories that count for the material: every option when nothing is chosen, else the
// options that are chosen, in the options' order.
QStringList effectiveWeeklyCats(const QStringList &options, const QStringList &chosen);

// The current weekly template, read from the preference store when created (the default for
// a missing, empty or invalid stored text, which then stays as it is until the next save).
class WeeklyTemplateNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY templateChanged)
    Q_PROPERTY(int sectionCount READ sectionCount NOTIFY templateChanged)
    // The template as the JSON text the template dialog edits.
    Q_PROPERTY(QString jsonText READ jsonText NOTIFY templateChanged)

public:
    explicit WeeklyTemplateNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    const WeeklyTemplate &state() const { return m_template; }
    QString name() const { return m_template.name; }
    int sectionCount() const { return int(m_template.sections.size()); }
    QString jsonText() const { return m_template.toJsonText(); }

    // Makes the template current, then stores its JSON text. A failed write is not reported:
    // the template stays current for this run.
    void save(const WeeklyTemplate &weeklyTemplate);
    // Takes JSON text typed or pasted by the user: nothing once saved, else the ready-to-show
    // reason, with the template and the stored text unchanged.
    std::optional<QString> importFromText(const QString &text);
    Q_INVOKABLE void restoreDefault();

signals:
    void templateChanged();

private:
    PreferenceStore &m_prefs;
    WeeklyTemplate m_template;
};
