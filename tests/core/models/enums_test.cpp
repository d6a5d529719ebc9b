/*
 * Checks the tables that tie each enum value to its name and its Chinese label, and the lookups
 * from a name back to a value. One template helper walks all values of an enum and compares both
 * directions, and the later tests cover names that match nothing, where the outcome depends on the
 * enum: no value, a fallback or an exception.
 */
#include "core/models/enums.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct NameAndLabel
{
    QString name;
    QString label;
};

template<class E>
void expectNamesAndLabels(const std::vector<NameAndLabel> &expected)
{
    // A value added to an enum without a row here fails on the size. The assertion also stops the
    // helper before the loop could index past the shorter list.
    ASSERT_EQ(EnumValues<E>::all.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const E value = EnumValues<E>::all[i];
        // The position in the list must equal the numeric value, so both have to change together
        // when values are reordered.
        EXPECT_EQ(static_cast<std::size_t>(value), i);
        EXPECT_EQ(nameOf(value), expected[i].name);
        EXPECT_EQ(labelOf(value), expected[i].label);
        EXPECT_EQ(enumFromName<E>(expected[i].name), value);
    }
}

}  // namespace

TEST(Enums, EachValueHasItsStoredNameAndChineseLabelInDeclarationOrder)
{
    expectNamesAndLabels<TaskStatus>({{"progress", "进行中"}, {"done", "已完成"}, {"overdue", "已超期"}});
    expectNamesAndLabels<TaskPriority>({{"high", "高"}, {"mid", "中"}, {"low", "低"}});
    expectNamesAndLabels<WorkModule>({{"meeting", "会议"},
                                      {"document", "公文"},
                                      {"trip", "外出"},
                                      {"seal", "用章"},
                                      {"supply", "物资"},
                                      {"schedule", "日程"},
                                      {"duty", "值班"}});
    expectNamesAndLabels<TimelineBucket>(
        {{"overdue", "已超期"}, {"today", "今天"}, {"later", "明天及后续"}, {"done", "已办结"}});
    // "document" and "meeting" are names in WorkModule too, and "document" has another label
    // there, so a name is looked up within one enum type.
    expectNamesAndLabels<TaskSource>(
        {{"document", "收发文"}, {"oral", "口头"}, {"wechat", "微信"}, {"meeting", "会议"}, {"other", "其他"}});
    expectNamesAndLabels<LogType>({{"did", "做了什么"}, {"feedback", "得到反馈"}, {"plan", "下一步计划"}});
}

// Neither case nor blanks are adjusted before comparing: "High" and " meeting" both find nothing.
TEST(Enums, NameLookupIsCaseSensitive)
{
    EXPECT_EQ(enumFromName<TaskPriority>("High"), std::nullopt);
    EXPECT_EQ(enumFromName<WorkModule>(" meeting"), std::nullopt);
}

TEST(Enums, SourceAndLogTypeFallBackWhileUnknownPriorityOrModuleIsAnError)
{
    EXPECT_EQ(taskSourceFromName("wechat"), TaskSource::wechat);
    EXPECT_EQ(taskSourceFromName("email"), TaskSource::other);
    EXPECT_EQ(logTypeFromName("plan"), LogType::plan);
    EXPECT_EQ(logTypeFromName(""), LogType::did);
    EXPECT_EQ(taskPriorityFromName("low"), TaskPriority::low);
    EXPECT_EQ(workModuleFromName("duty"), WorkModule::duty);
    EXPECT_THROW(taskPriorityFromName("urgent"), UnknownEnumName);
    EXPECT_THROW(workModuleFromName("Meeting"), UnknownEnumName);
}

TEST(Enums, StatusConverterWritesNamesAndReadsAnyUnknownTextAsProgress)
{
    for (TaskStatus status : EnumValues<TaskStatus>::all)
        EXPECT_EQ(TaskStatusTextConverter::fromSql(TaskStatusTextConverter::toSql(status)), status);
    EXPECT_EQ(TaskStatusTextConverter::toSql(TaskStatus::overdue), "overdue");
    // "progress" matches by its own name, the other four by the fallback; "DONE" and " done" do
    // not become done.
    for (const char *text : {"DONE", "", "progress", "Overdue", " done"})
        EXPECT_EQ(TaskStatusTextConverter::fromSql(text), TaskStatus::progress) << text;
}
