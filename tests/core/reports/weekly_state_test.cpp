/*
 * Checks the state objects behind the weekly report: the date range, the category filter and the
 * report template. The range and the filter are tested on their own in memory. The template tests
 * go through a preference file in a temporary home: a notifier is built on a store, changed, and
 * the file is then read back through a separate store object. Two things are therefore compared,
 * the notifier's state and the stored JSON text, and after a failed load or import they may
 * differ.
 */
#include "core/platform/preference_store.h"
#include "core/reports/weekly_state.h"
#include "report_rows.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"
#include "report_dates.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class WeeklyTemplateState : public ::testing::Test
{
protected:
    PreferenceStore prefs() { return PreferenceStore(home.filePath(QStringLiteral("prefs.json"))); }
    // Opens its own store on the same path, so the checks read what was saved and not the
    // notifier's state.
    std::optional<QString> stored() { return prefs().getString(QString::fromLatin1(kWeeklyTemplatePrefKey)); }

    TempHome home;
};

// One section, where the default template has five, so the two cannot be confused. With its
// parenthesis, u8(...) is a call giving a QString, not the literal prefix.
const WeeklyTemplate kCustom{u8("我的模板"), {{u8("一、甲"), WeeklySectionSource::department, u8("p")}}};

}  // namespace

TEST(WeeklyRange, StartsWithThisWeekAndSetsByWholeDays)
{
    WeeklyRangeNotifier range(kNow);
    EXPECT_EQ(range.range(), std::make_pair(localAt("2026-03-02 00:00"), localAt("2026-03-06 00:00")));

    QSignalSpy changes(&range, &WeeklyRangeNotifier::rangeChanged);
    // With the dates in order, both times are cut to midnight: 15:30 and 08:00 become 00:00.
    range.set(localAt("2026-02-10 15:30"), localAt("2026-02-12 08:00"));
    EXPECT_EQ(range.range(), std::make_pair(localAt("2026-02-10 00:00"), localAt("2026-02-12 00:00")));
    // A later first date swaps the two, keeping their times.
    range.set(localAt("2026-02-20 15:30"), localAt("2026-02-12 08:00"));
    EXPECT_EQ(range.range(), std::make_pair(localAt("2026-02-12 08:00"), localAt("2026-02-20 15:30")));
    // One signal for each of the two set() calls above.
    EXPECT_EQ(changes.count(), 2);

    EXPECT_EQ(range.resetToThisWeek(), std::make_pair(localAt("2026-03-02 00:00"), localAt("2026-03-06 00:00")));
    EXPECT_EQ(range.start(), localAt("2026-03-02 00:00"));
}

TEST(WeeklyCategories, TheChoiceIsASetAndNothingChosenMeansAll)
{
    WeeklyCatFilterNotifier filter;
    EXPECT_TRUE(filter.chosen().isEmpty());
    // The repeated entry is dropped and the order of first appearance is kept.
    EXPECT_EQ(filter.setAll({u8("会议"), u8("任务"), u8("会议")}), (QStringList{u8("会议"), u8("任务")}));

    struct Case
    {
        QStringList chosen;
        QStringList effective;
    };
    const QStringList options{u8("任务"), u8("会议"), u8("公文")};
    // The result follows the order of the options, not of the choice. A choice that matches no
    // option gives nothing; only an empty choice means all.
    const Case cases[] = {
        {{}, options},
        {{u8("公文"), u8("任务")}, {u8("任务"), u8("公文")}},
        {{u8("已删除的类目")}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(effectiveWeeklyCats(options, c.chosen), c.effective) << c.chosen.join(u',').toStdString();
}

TEST_F(WeeklyTemplateState, StartsWithTheDefaultWithoutAValidStoredTemplate)
{
    for (const char *text : {"", "not json", "{}", "{\"sections\":[]}"}) {
        PreferenceStore store = prefs();
        store.setString(QString::fromLatin1(kWeeklyTemplatePrefKey), u8(text));
        WeeklyTemplateNotifier notifier(store);
        EXPECT_EQ(notifier.state(), WeeklyTemplate::defaultTemplate()) << text;
        // The stored text stays until the next save.
        EXPECT_EQ(stored(), u8(text));
    }
    // This file was never written, so the key is absent rather than invalid.
    PreferenceStore empty(home.filePath(QStringLiteral("other.json")));
    EXPECT_EQ(WeeklyTemplateNotifier(empty).name(), u8("默认周报模板"));
}

TEST_F(WeeklyTemplateState, SavingStoresTheJsonTextAndANewRunReadsItBack)
{
    {
        PreferenceStore store = prefs();
        WeeklyTemplateNotifier notifier(store);
        QSignalSpy changes(&notifier, &WeeklyTemplateNotifier::templateChanged);
        notifier.save(kCustom);
        EXPECT_EQ(notifier.state(), kCustom);
        EXPECT_EQ(notifier.sectionCount(), 1);
        EXPECT_EQ(changes.count(), 1);
    }
    EXPECT_EQ(stored(), kCustom.toJsonText());
    PreferenceStore store = prefs();
    EXPECT_EQ(WeeklyTemplateNotifier(store).state(), kCustom);
}

TEST_F(WeeklyTemplateState, ImportingBadTextKeepsTheTemplateAndTheStoredText)
{
    PreferenceStore store = prefs();
    WeeklyTemplateNotifier notifier(store);
    notifier.save(kCustom);
    EXPECT_EQ(notifier.importFromText(QStringLiteral("{}")), u8("缺少 sections 数组"));
    EXPECT_EQ(notifier.state(), kCustom);
    EXPECT_EQ(stored(), kCustom.toJsonText());

    EXPECT_EQ(notifier.importFromText(WeeklyTemplate::defaultTemplate().toJsonText()), std::nullopt);
    EXPECT_EQ(notifier.state(), WeeklyTemplate::defaultTemplate());
    // Without this save the stored text would already be the default, and restoreDefault() could
    // do nothing unnoticed.
    notifier.save(kCustom);
    notifier.restoreDefault();
    EXPECT_EQ(stored(), WeeklyTemplate::defaultTemplate().toJsonText());
}

TEST_F(WeeklyTemplateState, SavingOverAMalformedStoredTextWritesTheTemplate)
{
    PreferenceStore store = prefs();
    store.setString(QString::fromLatin1(kWeeklyTemplatePrefKey), QStringLiteral("{broken"));
    WeeklyTemplateNotifier notifier(store);
    // The state is already the default here, yet saving must still write: skipping an unchanged
    // state would leave the broken text in place.
    notifier.save(notifier.state());
    EXPECT_EQ(stored(), WeeklyTemplate::defaultTemplate().toJsonText());
}
