#include "providers/task_list_notifiers.h"
#include "support/utf8_text.h"

#include "core/platform/preference_store.h"
#include "support/temp_home.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class TaskListNotifiersTest : public ::testing::Test
{
protected:
    // The store as a new run reads it.
    PreferenceStore reopened() const { return PreferenceStore(prefs.filePath()); }

    TempHome home;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
};

}  // namespace

TEST_F(TaskListNotifiersTest, AFreshInstallationShowsTheTimelineWithTheDoneGroupFolded)
{
    TaskListModeNotifier mode(prefs);
    TodoDoneCollapsedNotifier collapsed(prefs);
    CategoryFilterNotifier category(prefs);
    EXPECT_EQ(mode.value(), TaskListMode::timeline);
    EXPECT_TRUE(collapsed.value());
    EXPECT_FALSE(category.value());
}

TEST_F(TaskListNotifiersTest, TheModeIsStoredByNameAndSurvivesARestart)
{
    TaskListModeNotifier mode(prefs);
    QSignalSpy changes(&mode, &ProviderNotifier::changed);
    mode.toggle();
    mode.set(TaskListMode::todo);
    EXPECT_EQ(changes.count(), 1);
    PreferenceStore next = reopened();
    EXPECT_EQ(next.getString(TaskListModeNotifier::prefKey), QStringLiteral("todo"));
    EXPECT_EQ(TaskListModeNotifier(next).value(), TaskListMode::todo);
}

TEST_F(TaskListNotifiersTest, TheCategoryFilterIsStoredTrimmedAndABlankOneRemovesTheKey)
{
    CategoryFilterNotifier category(prefs);
    category.set(u8("  会议  "));
    EXPECT_EQ(category.value(), u8("会议"));
    EXPECT_EQ(reopened().getString(CategoryFilterNotifier::prefKey), u8("会议"));
    EXPECT_EQ(CategoryFilterNotifier(prefs).value(), u8("会议"));

    category.set(QStringLiteral("   "));
    EXPECT_FALSE(category.value());
    EXPECT_FALSE(reopened().contains(CategoryFilterNotifier::prefKey));
}

TEST_F(TaskListNotifiersTest, TheDepartmentFilterIsTrimmedAndNeverStored)
{
    DepartmentFilterNotifier department;
    EXPECT_EQ(department.set(std::optional<QString>(u8(" 办公室 "))), u8("办公室"));
    EXPECT_EQ(department.set(std::optional<QString>(QStringLiteral(" "))), std::nullopt);
    EXPECT_TRUE(reopened().keys().isEmpty());
}

TEST_F(TaskListNotifiersTest, TheCollapsedFlagIsStoredWhenItChanges)
{
    TodoDoneCollapsedNotifier collapsed(prefs);
    collapsed.set(false);
    EXPECT_EQ(reopened().getBool(TodoDoneCollapsedNotifier::prefKey), false);
    EXPECT_FALSE(TodoDoneCollapsedNotifier(prefs).value());
}

TEST_F(TaskListNotifiersTest, TheStatusFilterTakesValueNamesAndFallsBackToAll)
{
    TaskFilterNotifier filter;
    filter.setFilterName(QStringLiteral("overdue"));
    EXPECT_EQ(filter.value(), TaskFilter::overdue);
    filter.setFilterName(QStringLiteral("Overdue"));
    EXPECT_EQ(filter.value(), TaskFilter::all);
}
