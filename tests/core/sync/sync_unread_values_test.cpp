#include "core/sync/sync_unread_values.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct UnreadCase
{
    const char *name;
    const char *key;
    const char *local;
    const char *server;
    const char *sent;
};

class KeepUnreadServerValuesTest : public ::testing::TestWithParam<UnreadCase>
{};

}  // namespace

TEST_P(KeepUnreadServerValuesTest, anEditHereKeepsWhatThisVersionCouldNotRead)
{
    const UnreadCase &c = GetParam();
    EXPECT_EQ(keepUnreadServerValues(QString::fromUtf8(c.key), QString::fromUtf8(c.local), QString::fromUtf8(c.server)),
              QString::fromUtf8(c.sent));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepUnreadServerValuesTest,
    ::testing::Values(
        UnreadCase{
            "unknownNamesAndFieldsOfATaskStay", "work_tasks_data",
            R"([{"id":7,"name":"改名","source":"other","status":"progress","priority":"mid","updatedAt":"B"}])",
            R"([{"id":7,"name":"旧名","source":"email","status":"paused","priority":"critical","updatedAt":"A","later":{"a":[1]}}])",
            R"([{"id":7,"name":"改名","source":"email","status":"paused","priority":"critical","updatedAt":"B","later":{"a":[1]}}])"},
        UnreadCase{"aValueSetHereWins", "work_tasks_data",
                   R"([{"id":7,"status":"done","priority":"high","updatedAt":"B"}])",
                   R"([{"id":7,"status":"paused","priority":"critical","updatedAt":"A"}])",
                   R"([{"id":7,"status":"done","priority":"high","updatedAt":"B"}])"},
        UnreadCase{"namesThisVersionKnowsAreTakenFromHere", "work_tasks_data",
                   R"([{"id":7,"status":"progress","source":"other","updatedAt":"B"}])",
                   R"([{"id":7,"status":"done","source":"oral","updatedAt":"A"}])",
                   R"([{"id":7,"status":"progress","source":"other","updatedAt":"B"}])"},
        UnreadCase{"aModuleRecordKeepsItsStatusAndFields", "work_meetings_data",
                   R"([{"id":3,"module":"meeting","title":"新","status":"progress","updatedAt":"B"}])",
                   R"([{"id":3,"module":"meeting","title":"旧","status":"postponed","room":"5F","updatedAt":"A"}])",
                   R"([{"id":3,"module":"meeting","title":"新","status":"postponed","updatedAt":"B","room":"5F"}])"},
        UnreadCase{"anAttachmentKeepsItsFields", "attachments_data", R"([{"id":4,"name":"新.pdf","updatedAt":"B"}])",
                   R"([{"id":"4","name":"旧.pdf","checksum":"ab12","updatedAt":"A"}])",
                   R"([{"id":4,"name":"新.pdf","updatedAt":"B","checksum":"ab12"}])"},
        UnreadCase{"recordsTheServerDoesNotHoldComeBackAsTheyAre", "work_tasks_data",
                   R"([{"id":2,"status":"progress"},"x",{"name":"无号"}])",
                   R"([{"id":9,"status":"paused"},{"name":"无号","status":"paused"}])",
                   R"([{"id":2,"status":"progress"},"x",{"name":"无号"}])"},
        UnreadCase{"textsThatAreNotArraysComeBack", "work_tasks_data", R"([{"id":1}])", R"({"id":1,"x":2})",
                   R"([{"id":1}])"}),
    [](const ::testing::TestParamInfo<UnreadCase> &info) { return std::string(info.param.name); });
