/*
 * Checks that rows of tasks, module records and attachments turn into the expected JSON, and that
 * records turn back into the expected column values. The encoding half builds full rows from
 * companions, encodes them, and compares the text with golden files or with the dump of the value
 * encoder. The decoding half feeds in records, many of them a complete one with members changed or
 * removed, and expects a row, a rejection or a SyncRecordTypeError. Attachments are read more
 * leniently than tasks and module records: a string id raises for those two but can be read for an
 * attachment.
 */
#include "core/sync/sync_record_codec.h"

#include "core/platform/json_text.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives a date in 2024; time parts left out are zero, so at(6, 1) is midnight.
QDateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second));
}

// Decoders put this time where a record has no usable one. No row or record here uses 1 June
// otherwise, so finding it in a result shows that the fallback was taken.
const QDateTime kCodecNow = at(6, 1, 8, 0);

// The text must parse, since the result is unwrapped with value().
OrderedJson json(const char *text)
{
    return JsonText::parse(QString::fromUtf8(text)).value();
}

TasksCompanion fullTaskRow()
{
    // The name and the remark carry quotes, a line break and a backslash to exercise escaping.
    // Null columns such as checklist and department stand beside an empty text in workSummary, so
    // both forms pass through the encoder.
    return TasksCompanion{.id = 12,
                          .name = QStringLiteral("报送\"季度\"材料\n第二行"),
                          .category = QStringLiteral("公文"),
                          .source = TaskSource::wechat,
                          .assignDate = at(3, 1, 9, 30),
                          .deadline = at(3, 8, 23, 59, 59),
                          .assigner = QStringLiteral("王科长"),
                          .partners = QStringLiteral("[{\"name\":\"办公室\"}]"),
                          .stages = QStringLiteral("[]"),
                          .checklist = ColumnValue<QString>::null(),
                          .status = TaskStatus::overdue,
                          .priority = TaskPriority::high,
                          .remark = QStringLiteral("备注\\路径"),
                          .workSummary = QString(),
                          .progress = 40,
                          .code = QStringLiteral("T-12"),
                          .department = ColumnValue<QString>::null(),
                          .deletedAt = ColumnValue<QDateTime>::null(),
                          .createdAt = at(3, 1, 9, 30, 5),
                          .updatedAt = at(3, 2, 10, 0, 1),
                          .completedAt = ColumnValue<QDateTime>::null(),
                          .repeatRule = QStringLiteral("weekly"),
                          .repeatCount = 2};
}

Task taskOf(const TasksCompanion &row)
{
    // Goes through the companion's column map and the table's own reader, so tests get a complete
    // row without a database.
    return TasksTable::fromRow(row.toColumns());
}

ModuleItem moduleItem(qint64 id, WorkModule module)
{
    // The title is derived from the id, which keeps several items in one test distinguishable.
    const ModuleItemsCompanion row{.id = id,
                                   .module = module,
                                   .title = QStringLiteral("记录%1").arg(id),
                                   .date = at(4, 2, 14, 0),
                                   .status = TaskStatus::done,
                                   .detail = QStringLiteral("{\"place\":\"三楼\"}"),
                                   .createdAt = at(4, 1, 9, 0),
                                   .updatedAt = at(4, 1, 9, 5)};
    return ModuleItemsTable::fromRow(row.toColumns());
}

Attachment attachment(qint64 id)
{
    // path does not survive a round trip through a record: decoding gives an empty one, so the
    // round-trip test has to put it back by hand.
    const AttachmentsCompanion row{.id = id,
                                   .taskId = 12,
                                   .name = QStringLiteral("扫描件%1.pdf").arg(id),
                                   .path = QStringLiteral("/home/someone/a%1.pdf").arg(id),
                                   .tags = QStringLiteral("[\"合同\"]"),
                                   .isImage = false,
                                   .createdAt = at(5, 1, 8, 0),
                                   .remoteUrl = ColumnValue<QString>::null(),
                                   .updatedAt = at(5, 1, 8, 30),
                                   .moduleItemId = ColumnValue<qint64>::null(),
                                   .folderId = QStringLiteral("fl-abc"),
                                   .dueDate = at(5, 20, 23, 59, 59),
                                   .starFlag = true,
                                   .redFlag = false,
                                   .opens = 3,
                                   .lastOpenAt = ColumnValue<QDateTime>::null(),
                                   .doneFlag = false,
                                   .ignoreFlag = true,
                                   .dueSource = QStringLiteral("manual")};
    return AttachmentsTable::fromRow(row.toColumns());
}

}  // namespace

// ---- Encoding ---------------------------------------------------------------------------

TEST(SyncRecordEncodingTest, aTaskEncodesItsKeysInOrderWithNullDepartmentAndEmptyChecklistAndDates)
{
    // The whole text is compared, so a change in key order or escaping fails here even where the
    // values stay equal.
    EXPECT_TRUE(matchesGolden(encodeTasks({taskOf(fullTaskRow())}), "core/sync/golden/task_record.json"));
}

TEST(SyncRecordEncodingTest, aModuleRecordAndAnAttachmentEncodeTheirKeysInOrder)
{
    EXPECT_TRUE(matchesGolden(JsonText::dump(encodeModuleItem(moduleItem(4, WorkModule::meeting))),
                              "core/sync/golden/module_record.json"));
    EXPECT_TRUE(
        matchesGolden(JsonText::dump(encodeAttachment(attachment(7))), "core/sync/golden/attachment_record.json"));
}

TEST(SyncRecordEncodingTest, aTaskWithDepartmentChecklistAndCompletionWritesThem)
{
    // Fills the optional columns that fullTaskRow leaves null, so that together with the golden
    // record both forms of each are covered.
    TasksCompanion row = fullTaskRow();
    row.department = QStringLiteral("综合科");
    row.checklist = QStringLiteral("[{\"t\":\"a\"}]");
    row.completedAt = at(3, 9, 17, 0);
    row.deletedAt = at(3, 10, 8, 0);
    const OrderedJson encoded = encodeTask(taskOf(row));
    EXPECT_EQ(encoded["department"], "综合科");
    EXPECT_EQ(encoded["checklist"], "[{\"t\":\"a\"}]");
    EXPECT_EQ(encoded["completedAt"], "2024-03-09T17:00:00.000");
    EXPECT_EQ(encoded["deletedAt"], "2024-03-10T08:00:00.000");
}

// The tasks document is written as text without building the values; it must give the very
// bytes the value encoder and the shared dump give, or a pulled document would look changed.
TEST(SyncRecordEncodingTest, theTasksDocumentTextIsTheDumpOfTheEncodedTasks)
{
    // Half of a surrogate pair. A QString can hold it, but it has no valid UTF-8 form, so the two
    // writers must agree on what they put in its place.
    const QString loneSurrogate(QChar(0xd800));
    // JSON has short escapes for some control characters and needs a numeric escape for the others
    // below 0x20. 0x7f lies outside that range, which makes it a useful neighbour to test with
    // them.
    const std::vector<std::pair<const char *, QString>> texts{
        {"quotes and backslashes", QStringLiteral("\"a\\b\"/c")},
        {"short escapes", QStringLiteral("\b\f\n\r\t")},
        {"other control characters", QString(QChar(0x01)) + QChar(0x1f) + QChar(0x0b) + QChar(0x7f)},
        {"wide characters", QStringLiteral("报送材料 😀 é")},
        {"a lone surrogate", QStringLiteral("a") + loneSurrogate + QStringLiteral("b")},
        {"empty", QString()},
    };
    std::vector<Task> tasks;
    OrderedJson expected = OrderedJson::array();
    for (size_t i = 0; i < texts.size(); ++i) {
        TasksCompanion row = fullTaskRow();
        // The cast comes before the subtraction because i is unsigned: the first round gives id
        // -1, the next ones 0, 1 and so on, so a negative and a zero id are written too.
        row.id = qint64(i) - 1;
        row.name = texts[i].second;
        row.remark = texts[i].second;
        // department takes the text in odd rounds and checklist in even ones, so each text passes
        // through one of the two optional columns while the other is null.
        row.department = i % 2 ? ColumnValue<QString>(texts[i].second) : ColumnValue<QString>::null();
        row.checklist = i % 2 ? ColumnValue<QString>::null() : ColumnValue<QString>(texts[i].second);
        // The values reach 5,000,000,000,000, beyond what 32 bits hold, and -5 covers the sign.
        row.progress = i == 0 ? -5 : qint64(i) * 1'000'000'000'000;
        row.completedAt = i % 2 ? ColumnValue<QDateTime>(at(3, 9, 17, 0)) : ColumnValue<QDateTime>::null();
        tasks.push_back(taskOf(row));
        expected.push_back(encodeTask(tasks.back()));
        // Each task is compared alone first, so a mismatch is reported with the name of its text.
        // The comparison of the whole array after the loop adds the separators between tasks.
        EXPECT_EQ(encodeTasks({tasks.back()}), QStringLiteral("[%1]").arg(JsonText::dump(encodeTask(tasks.back()))))
            << texts[i].first;
    }
    EXPECT_EQ(encodeTasks(tasks), JsonText::dump(expected));
    EXPECT_EQ(encodeTasks({}), QStringLiteral("[]"));
}

TEST(SyncRecordEncodingTest, syncDatesCarryMillisecondsAndAreEmptyWithoutTime)
{
    // The 67 milliseconds must come out padded to three digits, as .067.
    EXPECT_EQ(syncDateText(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 67))), "2024-01-02T03:04:05.067");
    EXPECT_EQ(syncDateText(std::nullopt), "");
}

TEST(SyncRecordEncodingTest, moduleRecordsGroupByDocumentAndDutyRecordsStayOut)
{
    // Duty records alone give a map without any document, not a document with an empty array.
    EXPECT_TRUE(encodeModuleItems({moduleItem(1, WorkModule::duty)}).isEmpty());

    const QMap<QString, QString> documents =
        encodeModuleItems({moduleItem(3, WorkModule::meeting), moduleItem(1, WorkModule::trip),
                           moduleItem(2, WorkModule::meeting), moduleItem(5, WorkModule::duty)});
    // QMap returns its keys sorted, so this order is by document name and not by input. The trip
    // record is the one behind work_researches_data, and the duty record adds no key.
    EXPECT_EQ(documents.keys(), QStringList({"work_meetings_data", "work_researches_data"}));
    const OrderedJson meetings = JsonText::parse(documents.value("work_meetings_data")).value();
    ASSERT_EQ(meetings.size(), 2u);
    // Ids 3 then 2: module records keep the order of the input, unlike attachments, which are
    // sorted by id.
    EXPECT_EQ(meetings[0]["id"], 3);
    EXPECT_EQ(meetings[1]["id"], 2);
    // A module without records gets no document at all, so a caller cannot count on finding each
    // key.
    EXPECT_FALSE(documents.contains("work_seals_data"));
}

TEST(SyncRecordEncodingTest, attachmentsAreWrittenInAscendingIdWhateverTheInputOrder)
{
    const OrderedJson array = JsonText::parse(encodeAttachments({attachment(7), attachment(3), attachment(5)})).value();
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0]["id"], 3);
    EXPECT_EQ(array[1]["id"], 5);
    EXPECT_EQ(array[2]["id"], 7);
}

TEST(SyncRecordEncodingTest, encodingTheDecodedRecordGivesTheSameText)
{
    const Task task = taskOf(fullTaskRow());
    const QString text = JsonText::dump(encodeTask(task));
    TasksCompanion decoded = decodeTaskCompanion(encodeTask(task), kCodecNow).value();
    // Decoding leaves the repeat columns unset, so they are copied from the original before a full
    // row is built.
    decoded.repeatRule = task.repeatRule();
    decoded.repeatCount = task.repeatCount();
    EXPECT_EQ(JsonText::dump(encodeTask(taskOf(decoded))), text);

    const Attachment file = attachment(7);
    AttachmentsCompanion decodedFile = decodeAttachmentCompanion(encodeAttachment(file), kCodecNow).value();
    decodedFile.path = file.path();
    // Rows are compared here instead of texts, so a value that the encoder drops would show;
    // comparing two encoded texts could not reveal that.
    EXPECT_EQ(AttachmentsTable::fromRow(decodedFile.toColumns()), file);
}

// ---- Decoding tasks ---------------------------------------------------------------------

namespace {

// The complete record that the task cases patch. Its department has blanks around it, which
// decoding must trim, and its empty deletedAt must become null.
const char *kTaskRecord = R"({"id":12,"name":"报送","category":"公文","department":" 综合科 ","source":"wechat",
    "assignDate":"2024-03-01T09:30:00.000","deadline":"2024-03-08T23:59:59.000","assigner":"王科长",
    "partners":"[]","stages":"[1]","checklist":"[]","status":"done","priority":"low","remark":"r",
    "workSummary":"w","progress":40,"code":"T-12","createdAt":"2024-03-01T09:30:05.000",
    "updatedAt":"2024-03-02T10:00:01.000","completedAt":"2024-03-05T10:00:00.000","deletedAt":""})";

TasksCompanion decodedFullTask()
{
    // What the unpatched record decodes to. The repeat columns are left unset because the record
    // has no such members. Each case then edits the columns its patch affects.
    return TasksCompanion{.id = 12,
                          .name = QStringLiteral("报送"),
                          .category = QStringLiteral("公文"),
                          .source = TaskSource::wechat,
                          .assignDate = at(3, 1, 9, 30),
                          .deadline = at(3, 8, 23, 59, 59),
                          .assigner = QStringLiteral("王科长"),
                          .partners = QStringLiteral("[]"),
                          .stages = QStringLiteral("[1]"),
                          .checklist = QStringLiteral("[]"),
                          .status = TaskStatus::done,
                          .priority = TaskPriority::low,
                          .remark = QStringLiteral("r"),
                          .workSummary = QStringLiteral("w"),
                          .progress = 40,
                          .code = QStringLiteral("T-12"),
                          .department = QStringLiteral("综合科"),
                          .deletedAt = ColumnValue<QDateTime>::null(),
                          .createdAt = at(3, 1, 9, 30, 5),
                          .updatedAt = at(3, 2, 10, 0, 1),
                          .completedAt = at(3, 5, 10, 0)};
}

// There are two ways to fail. rejects means an empty optional, for a record without something a
// row needs; typeError means a thrown SyncRecordTypeError, for a string where the task's id or
// progress must be a number.
enum class Outcome { decodes, rejects, typeError };

// One decoding case: members to change in the full record (null removes the key), what
// becomes of the record, and how the expected row differs from the full one.
struct TaskCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the list and
    // consist of letters, digits or underscores.
    const char *name;
    const char *patch;
    Outcome outcome;
    // May be null when the row is to equal decodedFullTask() unchanged.
    std::function<void(TasksCompanion &)> expect;
};

OrderedJson patched(const char *base, const char *patch)
{
    OrderedJson record = json(base);
    // Kept in a variable because items() refers to the object it is called on, which has to
    // outlive the loop.
    const OrderedJson changes = json(patch);
    for (const auto &[key, value] : changes.items()) {
        // A null value means removal, so an explicit JSON null needs another spelling, the prefix
        // "null_". {"id":null} erases id, while {"null_id":0} sets id to null and ignores the 0.
        // The 5 below is the length of that prefix.
        if (value.is_null() && std::string(key).rfind("null_", 0) != 0)
            record.erase(key);
        else if (std::string(key).rfind("null_", 0) == 0)
            record[std::string(key).substr(5)] = nullptr;
        else
            record[key] = value;
    }
    return record;
}

class TaskDecodingTest : public ::testing::TestWithParam<TaskCase>
{};

}  // namespace

TEST_P(TaskDecodingTest, decodesRejectsOrRaisesAsTheRecordSays)
{
    const TaskCase &c = GetParam();
    const OrderedJson record = patched(kTaskRecord, c.patch);
    // This outcome ends the test here, because the decode call further down would throw again
    // outside EXPECT_THROW.
    if (c.outcome == Outcome::typeError) {
        EXPECT_THROW(decodeTaskCompanion(record, kCodecNow), SyncRecordTypeError);
        return;
    }
    const std::optional<TasksCompanion> decoded = decodeTaskCompanion(record, kCodecNow);
    if (c.outcome == Outcome::rejects) {
        EXPECT_FALSE(decoded.has_value());
        return;
    }
    ASSERT_TRUE(decoded.has_value());
    TasksCompanion expected = decodedFullTask();
    // The case edits the expected row, so the columns it does not touch must still decode as they
    // do in the full record.
    if (c.expect)
        c.expect(expected);
    EXPECT_EQ(*decoded, expected) << decoded->toString().toStdString();
}

// Fractions are cut off, not rounded: id 12.9 gives 12, which equals the full record's id and
// needs no edit, and progress 39.5 gives 39. The deadline is the one date a task cannot do
// without; a missing assignDate borrows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskDecodingTest,
    ::testing::Values(
        TaskCase{"full", "{}", Outcome::decodes, nullptr},
        TaskCase{"noAssignDateTakesDeadline", R"({"assignDate":null})", Outcome::decodes,
                 [](TasksCompanion &t) { t.assignDate = at(3, 8, 23, 59, 59); }},
        TaskCase{"emptyDeadlineRejects", R"({"deadline":""})", Outcome::rejects, nullptr},
        TaskCase{"missingDeadlineRejects", R"({"deadline":null})", Outcome::rejects, nullptr},
        TaskCase{"missingIdRejects", R"({"id":null})", Outcome::rejects, nullptr},
        TaskCase{"nullIdRejects", R"({"null_id":0})", Outcome::rejects, nullptr},
        TaskCase{"numericNameRejects", R"({"name":5})", Outcome::rejects, nullptr},
        TaskCase{"stringIdIsTypeError", R"({"id":"12"})", Outcome::typeError, nullptr},
        TaskCase{"stringProgressIsTypeError", R"({"progress":"40"})", Outcome::typeError, nullptr},
        TaskCase{"fractionalIdTruncates", R"({"id":12.9,"progress":39.5})", Outcome::decodes,
                 [](TasksCompanion &t) { t.progress = 39; }},
        TaskCase{"unknownNamesFallBack", R"({"priority":"urgent","source":"email","status":"paused"})",
                 Outcome::decodes,
                 [](TasksCompanion &t) {
                     // Unknown names end at the same defaults as missing ones, so a name this
                     // decoder does not know costs that one value and not the whole record.
                     t.priority = TaskPriority::mid;
                     t.source = TaskSource::other;
                     t.status = TaskStatus::progress;
                 }},
        TaskCase{"blankDepartmentIsNone", R"({"department":"   "})", Outcome::decodes,
                 [](TasksCompanion &t) { t.department = ColumnValue<QString>::null(); }},
        TaskCase{"missingTextsTakeDefaults",
                 R"({"category":null,"assigner":null,"partners":null,"stages":null,"checklist":null,"remark":null,
                     "workSummary":null,"code":null,"progress":null,"department":null,"status":null,
                     "priority":null,"source":null})",
                 Outcome::decodes,
                 [](TasksCompanion &t) {
                     t.category = QStringLiteral("任务");
                     t.assigner = t.remark = t.workSummary = t.code = t.checklist = QString();
                     // partners and stages default to an empty JSON array written as text, whereas
                     // a missing checklist becomes plain empty text.
                     t.partners = t.stages = QStringLiteral("[]");
                     t.progress = 0;
                     t.department = ColumnValue<QString>::null();
                     t.status = TaskStatus::progress;
                     t.priority = TaskPriority::mid;
                     t.source = TaskSource::other;
                 }},
        TaskCase{"numbersBecomeTheirText", R"({"code":7,"assigner":true})", Outcome::decodes,
                 [](TasksCompanion &t) {
                     // A number or a boolean is accepted as text in these members, whereas a
                     // numeric name makes the decoder reject the record.
                     t.code = QStringLiteral("7");
                     t.assigner = QStringLiteral("true");
                 }},
        TaskCase{"missingTimesAreNowAndClosingTimesNone",
                 R"({"createdAt":"bad","updatedAt":12,"completedAt":"","deletedAt":null})", Outcome::decodes,
                 [](TasksCompanion &t) {
                     // An unparsable text and a number both count as no time. Creation and update
                     // then take the passed-in current time, but the completion time becomes null,
                     // since a time filled in there would say that the task was completed.
                     t.createdAt = t.updatedAt = kCodecNow;
                     t.completedAt = ColumnValue<QDateTime>::null();
                 }}),
    [](const ::testing::TestParamInfo<TaskCase> &info) { return std::string(info.param.name); });

// ---- Decoding module records and attachments -------------------------------------------

TEST(ModuleRecordDecodingTest, aModuleRecordNeedsIdModuleTitleAndDate)
{
    const char *base = R"({"id":4,"module":"seal","title":"用印","date":"2024-04-02T14:00:00.000",
                           "status":"overdue","detail":"{}","createdAt":"2024-04-01T09:00:00.000",
                           "updatedAt":"2024-04-01T09:05:00.000"})";
    const ModuleItemsCompanion decoded = decodeModuleItemCompanion(json(base), kCodecNow).value();
    EXPECT_EQ(decoded, (ModuleItemsCompanion{.id = 4,
                                             .module = WorkModule::seal,
                                             .title = QStringLiteral("用印"),
                                             .date = at(4, 2, 14, 0),
                                             .status = TaskStatus::overdue,
                                             .detail = QStringLiteral("{}"),
                                             .createdAt = at(4, 1, 9, 0),
                                             .updatedAt = at(4, 1, 9, 5)}));

    // Each patch spoils one required member: a module name that is not accepted, a missing module,
    // a title that is not text, an empty date and a missing id.
    for (const char *patch :
         {R"({"module":"folder"})", R"({"module":null})", R"({"title":3})", R"({"date":""})", R"({"id":null})"})
        EXPECT_FALSE(decodeModuleItemCompanion(patched(base, patch), kCodecNow).has_value()) << patch;
    // As with tasks, a string id raises instead of rejecting, so callers have to handle both ways
    // of failing.
    EXPECT_THROW(decodeModuleItemCompanion(patched(base, R"({"id":"4"})"), kCodecNow), SyncRecordTypeError);

    const ModuleItemsCompanion defaults =
        decodeModuleItemCompanion(patched(base, R"({"detail":null,"createdAt":null,"status":"x"})"), kCodecNow).value();
    // Optional members fall back instead of rejecting: detail to an empty object written as text,
    // createdAt to the passed-in time, and an unknown status to progress.
    EXPECT_EQ(defaults.detail.value(), "{}");
    EXPECT_EQ(defaults.createdAt.value(), kCodecNow);
    EXPECT_EQ(defaults.status.value(), TaskStatus::progress);
}

namespace {

struct AttachmentCase
{
    const char *name;
    const char *record;
    // Receives the optional itself and not the row, so that a case can also demand a rejection.
    std::function<void(const std::optional<AttachmentsCompanion> &)> check;
};

class AttachmentDecodingTest : public ::testing::TestWithParam<AttachmentCase>
{};

}  // namespace

TEST_P(AttachmentDecodingTest, readsTheRecordLeniently)
{
    // An exception would fail the case, so even a malformed id has to come back as a value or as
    // an empty optional.
    GetParam().check(decodeAttachmentCompanion(json(GetParam().record), kCodecNow));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttachmentDecodingTest,
    ::testing::Values(
        AttachmentCase{"stringIdIsRead", R"({"id":" 12 ","name":"a.png","taskId":"+3","moduleId":"x"})",
                       [](const auto &row) {
                           // ASSERT_TRUE returns from the lambda when there is no row, which keeps
                           // the dereferences below from running. It works in functions returning
                           // void, as this lambda does.
                           ASSERT_TRUE(row);
                           // Blanks around a number and a plus sign are accepted: " 12 " gives 12
                           // and "+3" gives 3. The task decoder raises on any string id, so the
                           // two cannot share one way of reading ids.
                           EXPECT_EQ(row->id.value(), 12);
                           EXPECT_EQ(row->taskId.value(), 3);
                           // An unreadable owner id costs the link alone, while an unreadable id
                           // of the attachment itself, in the next case, costs the whole record.
                           EXPECT_TRUE(row->moduleItemId.isNull());
                       }},
        AttachmentCase{"nonNumericIdRejects", R"({"id":"x","name":"a.png"})",
                       [](const auto &row) { EXPECT_FALSE(row); }},
        AttachmentCase{"nameMustBeText", R"({"id":1,"name":null})", [](const auto &row) { EXPECT_FALSE(row); }},
        AttachmentCase{"absentCabinetKeysAreLeftOut", R"({"id":1,"name":"a"})",
                       [](const auto &row) {
                           ASSERT_TRUE(row);
                           // Not present is different from null: a column left out of the
                           // companion says nothing about its value, while null is a value of its
                           // own. A record without these keys must therefore not turn them into
                           // defaults.
                           for (bool present :
                                {row->opens.present(), row->folderId.present(), row->dueDate.present(),
                                 row->lastOpenAt.present(), row->starFlag.present(), row->redFlag.present(),
                                 row->doneFlag.present(), row->ignoreFlag.present(), row->dueSource.present()})
                               EXPECT_FALSE(present);
                           // These columns are filled even when the record has no such key, in
                           // contrast to the ones above.
                           EXPECT_EQ(row->path.value(), "");
                           EXPECT_EQ(row->tags.value(), "[]");
                           EXPECT_TRUE(row->remoteUrl.isNull());
                           EXPECT_EQ(row->createdAt.value(), kCodecNow);
                           EXPECT_EQ(row->isImage.value(), false);
                       }},
        AttachmentCase{"presentCabinetKeysAreReadLeniently",
                       R"({"id":1,"name":"a","opens":null,"isImage":"true","dueSource":5,"folderId":"",
                           "star":true,"red":"true","dueDate":"","lastOpenAt":"2024-05-01T10:00:00.000",
                           "remoteUrl":"","tags":"[\"x\"]"})",
                       [](const auto &row) {
                           ASSERT_TRUE(row);
                           // The key is there but null, which gives 0; had the key been absent,
                           // the column would be left out.
                           EXPECT_EQ(row->opens.value(), 0);
                           // The text "true" is not a JSON boolean and reads as false. isImage and
                           // red are both given it, while star has a real true and is set.
                           EXPECT_FALSE(row->isImage.value());
                           // A number is not turned into its digits here, as it is for a task's
                           // code; the default takes its place.
                           EXPECT_EQ(row->dueSource.value(), "manual");
                           // Empty text for the folder, the due date and the address becomes null,
                           // so no column ends up holding an empty link or date.
                           EXPECT_TRUE(row->folderId.isNull());
                           EXPECT_TRUE(row->starFlag.value());
                           EXPECT_FALSE(row->redFlag.value());
                           EXPECT_TRUE(row->dueDate.isNull());
                           EXPECT_EQ(row->lastOpenAt.value(), at(5, 1, 10, 0));
                           EXPECT_TRUE(row->remoteUrl.isNull());
                           EXPECT_EQ(row->tags.value(), "[\"x\"]");
                       }},
        AttachmentCase{"remoteAddressAndOwnersAreKept",
                       R"({"id":2.7,"name":"b","remoteUrl":"/api/files/x.png","taskId":4,"moduleId":9,"opens":"6"})",
                       [](const auto &row) {
                           ASSERT_TRUE(row);
                           // 2.7 is cut to 2, the same truncation that tasks use.
                           EXPECT_EQ(row->id.value(), 2);
                           EXPECT_EQ(row->remoteUrl.value(), "/api/files/x.png");
                           EXPECT_EQ(row->taskId.value(), 4);
                           EXPECT_EQ(row->moduleItemId.value(), 9);
                           // A count given as text is read as well, so "6" becomes 6, where a
                           // task's progress given as text would raise.
                           EXPECT_EQ(row->opens.value(), 6);
                       }}),
    [](const ::testing::TestParamInfo<AttachmentCase> &info) { return std::string(info.param.name); });
