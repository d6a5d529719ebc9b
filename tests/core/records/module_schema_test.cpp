/*
 * Checks the table of module schemas and the functions that take a schema as their guide:
 * summaries, form validation, the JSON detail, the date column, display texts, search and the
 * form's first values. Expectations sit in case tables, and each case looks its schema up in
 * kModuleSchemas by module. A form moves from moduleInitialValues through validateModuleForm to
 * moduleDetailText and parseModuleDateColumn, which split it into the detail and the record's
 * date. Reading goes the other way, from a ModuleItem back to field values. The dates are fixed,
 * so results do not depend on the day of the run.
 */
#include "core/db/module_items_table.h"
#include "core/records/module_form.h"
#include "core/records/module_schema.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The fallback for forms without a usable date. Its 15:42:10 differs from the 09:00 and 14:30
// expected of parsed values, so a fallback cannot pass for a parsed date.
const QDateTime kNow(QDate(2026, 3, 7), QTime(15, 42, 10));

// Builds the item from column values through ModuleItemsTable::fromRow, so the tests work on a
// record decoded from a row rather than one filled in by hand. The date doubles as the created and
// updated time.
ModuleItem record(WorkModule module, const QString &title, const QDateTime &date, const QString &detail)
{
    const ModuleItemsCompanion row{.id = qint64(7),
                                   .module = module,
                                   .title = title,
                                   .date = date,
                                   .status = TaskStatus::progress,
                                   .detail = detail,
                                   .createdAt = date,
                                   .updatedAt = date};
    return ModuleItemsTable::fromRow(row.toColumns());
}

// Keys are plain ASCII, while the values hold Chinese text and so must be decoded as UTF-8.
ModuleValues values(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    ModuleValues map;
    for (const auto &[key, value] : pairs)
        map.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return map;
}

// Keeps the schema's own order, so comparing the result checks the order of the fields as well as
// their presence.
QStringList keysOf(const ModuleSchema &schema)
{
    QStringList keys;
    for (const ModuleFieldDef &field : schema.fields)
        keys << field.key;
    return keys;
}

}  // namespace

TEST(ModuleSchemas, EveryModuleHasItsSchemaInTheTablesOrder)
{
    // Walks the table itself instead of looking schemas up, since iteration order is what this
    // part pins down.
    QList<WorkModule> order;
    for (const ModuleSchema &schema : kModuleSchemas)
        order << schema.workModule;
    EXPECT_EQ(order, (QList<WorkModule>{WorkModule::meeting, WorkModule::schedule, WorkModule::document,
                                        WorkModule::trip, WorkModule::seal, WorkModule::supply, WorkModule::duty}));

    struct Case
    {
        WorkModule module;
        const char *title;
        const char *dateKey;
        QStringList fieldKeys;
    };
    const Case cases[] = {
        {WorkModule::meeting,
         "会议",
         "meetingAt",
         {"title", "sendTo", "receiver", "notifyAt", "meetingAt", "place", "remark"}},
        {WorkModule::schedule, "日程", "date", {"title", "date", "person", "start", "end", "place", "remark"}},
        {WorkModule::document,
         "文件收发",
         "date",
         {"title", "no", "direction", "date", "secret", "sourceUnit", "docKind", "category", "handler", "sendScope",
          "receipt", "remark"}},
        {WorkModule::trip,
         "外出",
         "time",
         {"time", "type", "title", "place", "members", "summary", "useCar", "remark"}},
        {WorkModule::seal, "用章", "time", {"time", "user", "title", "approver", "remark"}},
        {WorkModule::supply,
         "物资",
         "time",
         {"title", "spec", "qty", "kind", "time", "handler", "sourceUnit", "remark"}},
        {WorkModule::duty, "值班", "date", {"title", "date", "person", "start", "end", "place", "remark"}},
    };
    for (const Case &c : cases) {
        // Lookup by module is a second way into the table, so the schema's own workModule is
        // compared with the key that found it.
        const ModuleSchema &schema = kModuleSchemas[c.module];
        EXPECT_EQ(schema.workModule, c.module);
        EXPECT_EQ(schema.moduleTitle, QString::fromUtf8(c.title));
        // The key of the date field differs by module: meetingAt for meetings, date for schedules,
        // documents and duties, time for trips, seals and supplies.
        EXPECT_EQ(schema.dateField().key, QString::fromLatin1(c.dateKey)) << c.title;
        EXPECT_EQ(keysOf(schema), c.fieldKeys) << c.title;
        // A missing title ends the test here, before the next line would dereference a null
        // pointer.
        ASSERT_NE(schema.field(QStringLiteral("title")), nullptr);
        EXPECT_TRUE(schema.field(QStringLiteral("title"))->required) << c.title;
        EXPECT_TRUE(schema.field(QStringLiteral("remark"))->wide) << c.title;
    }
}

TEST(ModuleSchemas, SummariesJoinThePresentParts)
{
    struct Case
    {
        WorkModule module;
        ModuleValues detail;
        const char *summary;
    };
    // An absent part takes its separator with it: a meeting with a place alone gives "三楼", without
    // " · ". The meeting's sendTo is left out although it is filled. Some parts bring their own
    // wording, such as "开始" after a start time or "审批" before an approver. A trip mentions the car
    // for 是 and stays silent for 否. The supply quantity is attached with " × " rather than " · ",
    // so a quantity of 3 with nothing before it reads " × 3", leading blank included.
    const Case cases[] = {
        {WorkModule::meeting, values({{"receiver", "全体"}, {"place", "三楼"}, {"sendTo", "办公室"}}), "全体 · 三楼"},
        {WorkModule::meeting, values({{"place", "三楼"}}), "三楼"},
        {WorkModule::schedule, values({{"start", "09:00"}, {"place", "党办"}}), "09:00 开始 · 党办"},
        {WorkModule::schedule, values({{"place", "党办"}}), "党办"},
        {WorkModule::document, values({{"no", "45号"}, {"direction", "收文"}, {"secret", "内部"}}),
         "45号 · 收文 · 内部"},
        {WorkModule::trip, values({{"place", "社工站"}, {"members", "张三"}, {"useCar", "是"}}),
         "社工站 · 张三 · 用车"},
        {WorkModule::trip, values({{"place", "社工站"}, {"useCar", "否"}}), "社工站"},
        {WorkModule::seal, values({{"user", "李四"}, {"approver", "王五"}}), "李四 · 审批 王五"},
        {WorkModule::seal, values({{"user", "李四"}}), "李四"},
        {WorkModule::supply, values({{"spec", "N95"}, {"kind", "入库"}, {"qty", "20"}, {"sourceUnit", "卫健委"}}),
         "N95 · 入库 × 20 · 卫健委"},
        {WorkModule::supply, values({{"qty", "3"}}), " × 3"},
        {WorkModule::supply, values({{"spec", "N95"}}), "N95"},
        {WorkModule::duty, values({{"person", "赵六"}, {"place", "值班室"}}), "赵六 · 值班室"},
        {WorkModule::duty, {}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kModuleSchemas[c.module].summaryOf(c.detail), QString::fromUtf8(c.summary)) << c.summary;
}

// The result maps a field's key to its message, and an empty map means the form is valid. Whole
// maps are compared, so an unexpected extra error fails a case just as a missing one does.
TEST(ModuleSchemas, ValidationNamesTheFieldAndItsFault)
{
    struct Case
    {
        const char *name;
        WorkModule module;
        ModuleValues values;
        QHash<QString, QString> errors;
    };
    // Builds the same shape as values() does, but as the error map that validateModuleForm
    // returns.
    const auto errs = [](std::initializer_list<std::pair<const char *, const char *>> pairs) {
        QHash<QString, QString> map;
        for (const auto &[key, value] : pairs)
            map.insert(QString::fromLatin1(key), QString::fromUtf8(value));
        return map;
    };
    // Blanks do not count as a title. A quantity may have leading zeros, so 007 passes as 7, but 0
    // and 00 are refused because the number must be positive. The end must be later than the
    // start, so 09:00 to 09:00 fails. A schedule reports that under end, a duty under title. The
    // comparison waits until the single fields are valid: a duty from 18:00 to 08:00 without a
    // title reports the missing title alone. With one of the two times absent there is nothing to
    // compare.
    const Case cases[] = {
        {"blank title", WorkModule::meeting, values({{"title", "  "}}), errs({{"title", "请填写主题"}})},
        {"valid meeting", WorkModule::meeting, values({{"title", "例会"}}), {}},
        {"seal needs three", WorkModule::seal, values({{"title", "用章"}}),
         errs({{"user", "请填写用章人"}, {"approver", "请填写审批人"}})},
        {"qty 0", WorkModule::supply, values({{"title", "口罩"}, {"qty", "0"}}), errs({{"qty", "请输入正整数"}})},
        {"qty 00", WorkModule::supply, values({{"title", "口罩"}, {"qty", "00"}}), errs({{"qty", "请输入正整数"}})},
        {"qty letters", WorkModule::supply, values({{"title", "口罩"}, {"qty", "3a"}}),
         errs({{"qty", "请输入正整数"}})},
        {"qty 007", WorkModule::supply, values({{"title", "口罩"}, {"qty", "007"}}), {}},
        {"qty missing", WorkModule::supply, values({{"title", "口罩"}}), errs({{"qty", "请填写数量"}})},
        {"bad time", WorkModule::schedule, values({{"title", "例会"}, {"start", "9点"}}),
         errs({{"start", "格式应为 HH:mm"}})},
        {"three-digit minutes", WorkModule::schedule, values({{"title", "例会"}, {"end", "9:000"}}),
         errs({{"end", "格式应为 HH:mm"}})},
        {"schedule equal times", WorkModule::schedule,
         values({{"title", "例会"}, {"start", "09:00"}, {"end", "09:00"}}), errs({{"end", "结束时间需晚于开始时间"}})},
        {"schedule in order",
         WorkModule::schedule,
         values({{"title", "例会"}, {"start", "09:00"}, {"end", "10:30"}}),
         {}},
        {"duty files under title", WorkModule::duty, values({{"title", "带班"}, {"start", "18:00"}, {"end", "08:00"}}),
         errs({{"title", "结束时间需晚于开始时间"}})},
        {"no cross check on an invalid form", WorkModule::duty, values({{"start", "18:00"}, {"end", "08:00"}}),
         errs({{"title", "请填写值班事项"}})},
        {"one end alone", WorkModule::duty, values({{"title", "带班"}, {"end", "08:00"}}), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validateModuleForm(kModuleSchemas[c.module], c.values), c.errors) << c.name;
}

TEST(ModuleSchemas, ValuesPastTheirLimitsAreRefusedWithTheLimitNamed)
{
    struct Case
    {
        const char *name;
        WorkModule module;
        QString key;
        QString value;
        QString error;
    };
    // Texts exactly at the limit; adding one character makes the shortest text that must be
    // refused, 201 characters for a line and 5001 for a note.
    const QString line(kModuleLineMaxLength, QChar(u'字'));
    const QString note(kModuleNoteMaxLength, QChar(u'记'));
    // Length is measured after trimming: two blanks, 200 characters, a line break and a blank make
    // 204 and still pass. Select values and times have a limit of 64, and a time of 100000 nines
    // reports its length, not its HH:mm format. A quantity is limited by value instead:
    // 0000000000005 has 13 digits but is 5, while 1000000000 is one too many. A million sevens
    // must give the same message, although no 64-bit integer can hold that number.
    const Case cases[] = {
        {"title at its limit", WorkModule::meeting, QStringLiteral("title"), line, {}},
        {"title one past", WorkModule::meeting, QStringLiteral("title"), line + u'字',
         QStringLiteral("主题不能超过 200 字")},
        {"blanks around a full title are trimmed",
         WorkModule::meeting,
         QStringLiteral("title"),
         QStringLiteral("  ") + line + QStringLiteral("\n "),
         {}},
        {"ten million characters", WorkModule::meeting, QStringLiteral("title"), QString(10'000'000, u'x'),
         QStringLiteral("主题不能超过 200 字")},
        {"one-line place", WorkModule::meeting, QStringLiteral("place"), line + u'x',
         QStringLiteral("地点不能超过 200 字")},
        {"note at its limit", WorkModule::trip, QStringLiteral("summary"), note, {}},
        {"note one past", WorkModule::trip, QStringLiteral("summary"), note + u'x',
         QStringLiteral("摘要不能超过 5000 字")},
        {"typed category", WorkModule::document, QStringLiteral("category"), line + u'x',
         QStringLiteral("一级类目不能超过 200 字")},
        {"a stored select value", WorkModule::document, QStringLiteral("secret"), QString(65, u'密'),
         QStringLiteral("密级不能超过 64 字")},
        {"a time longer than a time", WorkModule::schedule, QStringLiteral("start"), QString(100'000, u'9'),
         QStringLiteral("开始时间不能超过 64 字")},
        {"largest quantity", WorkModule::supply, QStringLiteral("qty"), QStringLiteral("999999999"), {}},
        {"quantity past it", WorkModule::supply, QStringLiteral("qty"), QStringLiteral("1000000000"),
         QStringLiteral("数量不能超过 999999999")},
        {"quantity past a 64-bit number", WorkModule::supply, QStringLiteral("qty"), QString(1'000'000, u'7'),
         QStringLiteral("数量不能超过 999999999")},
        {"padded quantity", WorkModule::supply, QStringLiteral("qty"), QStringLiteral("0000000000005"), {}},
    };
    for (const Case &c : cases) {
        // Starts from the defaults and then fills the fields that some module requires, so that an
        // error can come from the tested field alone. Keys the module does not have, such as qty
        // in a meeting, must cause no error.
        ModuleValues form = moduleInitialValues(kModuleSchemas[c.module], std::nullopt, {});
        form.insert(QStringLiteral("title"), QStringLiteral("标题"));
        form.insert(QStringLiteral("qty"), QStringLiteral("1"));
        form.insert(QStringLiteral("user"), QStringLiteral("张三"));
        form.insert(QStringLiteral("approver"), QStringLiteral("李四"));
        // Comes last so that it replaces the filler when the tested field is itself title or qty.
        form.insert(c.key, c.value);
        const QHash<QString, QString> errors = validateModuleForm(kModuleSchemas[c.module], form);
        if (c.error.isEmpty())
            EXPECT_TRUE(errors.isEmpty()) << c.name << ": " << errors.value(c.key).toStdString();
        else
            EXPECT_EQ(errors, (QHash<QString, QString>{{c.key, c.error}})) << c.name;
    }
    // A hidden field is not stored, so its length does not matter.
    ModuleValues received = values({{"title", "通报"}, {"direction", "收文"}});
    received.insert(QStringLiteral("sendScope"), QString(100'000, u'x'));
    EXPECT_TRUE(validateModuleForm(kModuleSchemas[WorkModule::document], received).isEmpty());
}

TEST(ModuleSchemas, EveryFormThatPassesItsLimitsFitsTheRecordsStoredLimits)
{
    // The worst case: every field at its limit, in characters that JSON writes as \u escapes.
    for (const ModuleSchema &schema : kModuleSchemas) {
        ModuleValues full;
        for (const ModuleFieldDef &field : schema.fields)
            full.insert(field.key, QString(moduleFieldMaxLength(field), QChar(0x01)));
        EXPECT_LE(moduleDetailText(schema, full).size(), kModuleItemDetailMaxLength)
            << schema.moduleTitle.toStdString();
        // The title is also held in a column of its own, with a separate limit that the form must
        // not exceed.
        EXPECT_LE(moduleFieldMaxLength(*schema.field(QStringLiteral("title"))), kModuleItemTitleMaxLength);
    }
}

TEST(ModuleSchemas, HiddenDocumentFieldsAreNeitherValidatedNorStored)
{
    // Which of the two fields shows depends on the direction value in the same form, so shownFor
    // needs the whole form and not just its own field's value.
    const ModuleSchema &document = kModuleSchemas[WorkModule::document];
    const ModuleFieldDef &sendScope = *document.field(QStringLiteral("sendScope"));
    const ModuleFieldDef &receipt = *document.field(QStringLiteral("receipt"));
    // A new form starts as 收文: the receipt shows, the send scope does not.
    const ModuleValues fresh = moduleInitialValues(document, std::nullopt, {});
    EXPECT_EQ(fresh.value(QStringLiteral("direction")), QStringLiteral("收文"));
    EXPECT_TRUE(receipt.shownFor(fresh));
    EXPECT_FALSE(sendScope.shownFor(fresh));
    // Without any direction neither shows.
    EXPECT_FALSE(receipt.shownFor({}));
    EXPECT_FALSE(sendScope.shownFor({}));

    // Both conditional fields are filled, so the direction alone decides which one reaches the
    // detail. The date is left out because it belongs to the record's date column, and the empty
    // no is left out as well. The remaining keys follow the schema's order, title before
    // direction.
    ModuleValues form = values({{"title", "通报"},
                                {"direction", "收文"},
                                {"sendScope", "各科室"},
                                {"receipt", "待回执"},
                                {"date", "2026-01-05"},
                                {"no", ""}});
    EXPECT_EQ(moduleDetailText(document, form),
              QStringLiteral(R"({"title":"通报","direction":"收文","receipt":"待回执"})"));
    // Switching the direction swaps the two fields without clearing either: the hidden value stays
    // in the form and is skipped when the detail is written.
    form.insert(QStringLiteral("direction"), QStringLiteral("发文"));
    EXPECT_EQ(moduleDetailText(document, form),
              QStringLiteral(R"({"title":"通报","direction":"发文","sendScope":"各科室"})"));
}

TEST(ModuleSchemas, TheDateColumnComesFromTheDateField)
{
    struct Case
    {
        const char *name;
        WorkModule module;
        ModuleValues values;
        QDateTime date;
    };
    // A date-time field keeps its time of day. A day field is stored at 09:00 whatever time the
    // value carries, so 18:20 is dropped, and blanks around the day are accepted. A missing or
    // unreadable value gives the passed-in current time unchanged, seconds included.
    const Case cases[] = {
        {"meeting without a time", WorkModule::meeting, values({{"title", "例会"}}), kNow},
        {"meeting with a time", WorkModule::meeting, values({{"meetingAt", "2026-01-05T14:30:00.000"}}),
         QDateTime(QDate(2026, 1, 5), QTime(14, 30))},
        {"document day", WorkModule::document, values({{"date", " 2026-01-05 "}}),
         QDateTime(QDate(2026, 1, 5), QTime(9, 0))},
        {"day from a date-time", WorkModule::schedule, values({{"date", "2026-01-05T18:20:00"}}),
         QDateTime(QDate(2026, 1, 5), QTime(9, 0))},
        {"unparsable", WorkModule::duty, values({{"date", "明天"}}), kNow},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseModuleDateColumn(kModuleSchemas[c.module], c.values, kNow), c.date) << c.name;
}

TEST(ModuleSchemas, FieldValuesAndTheirDisplayTexts)
{
    const QDateTime at(QDate(2026, 1, 5), QTime(18, 45, 0));
    // The detail has no date key, so the day read below can come from the record's date column
    // alone; its 18:45 is cut off for a day field.
    const ModuleItem schedule =
        record(WorkModule::schedule, QStringLiteral("例会"), at, QStringLiteral(R"({"place":"党办","qty":3})"));
    const ModuleSchema &scheduleSchema = kModuleSchemas[WorkModule::schedule];
    EXPECT_EQ(moduleFieldValue(schedule, *scheduleSchema.field(QStringLiteral("date"))), QStringLiteral("2026-01-05"));
    EXPECT_EQ(moduleFieldValue(schedule, *scheduleSchema.field(QStringLiteral("place"))), QStringLiteral("党办"));
    EXPECT_EQ(moduleFieldValue(schedule, *scheduleSchema.field(QStringLiteral("person"))), QString());
    // An empty detail does not stop the date field from being read, here with the time and
    // milliseconds that a date-time field carries.
    const ModuleItem meeting = record(WorkModule::meeting, QStringLiteral("例会"), at, QString());
    EXPECT_EQ(moduleFieldValue(meeting, *kModuleSchemas[WorkModule::meeting].field(QStringLiteral("meetingAt"))),
              QStringLiteral("2026-01-05T18:45:00.000"));

    const ModuleFieldDef &date = *scheduleSchema.field(QStringLiteral("date"));
    const ModuleFieldDef &start = *scheduleSchema.field(QStringLiteral("start"));
    const ModuleFieldDef &datetime = *kModuleSchemas[WorkModule::meeting].field(QStringLiteral("meetingAt"));
    struct Case
    {
        const ModuleFieldDef &field;
        const char *value;
        const char *shown;
    };
    // 2026-01-05 is a Monday, hence 周一 behind the day. Text that is no date is shown as it stands
    // instead of being dropped, and a bare day in a date-time field reads as midnight.
    const Case cases[] = {
        {date, "2026-01-05", "01-05 周一"},
        {date, "", ""},
        {date, "later", "later"},
        {datetime, "2026-01-05T09:00:00.000", "01-05 09:00"},
        {datetime, "2026-01-05", "01-05 00:00"},
        {start, "09:30", "09:30"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatModuleValue(c.field, QString::fromUtf8(c.value)), QString::fromUtf8(c.shown)) << c.value;
}

TEST(ModuleSchemas, TheSearchLooksAtTheTitleAndTheSearchKeysOnly)
{
    const QDateTime at(QDate(2026, 1, 5), QTime(9, 0));
    // The three detail fields are chosen to tell the keys apart: spec and handler are searched,
    // remark is not.
    const ModuleItem supply = record(WorkModule::supply, QStringLiteral("口罩"), at,
                                     QStringLiteral(R"({"spec":"n95 mask","remark":"放在仓库","handler":"王五"})"));
    struct Case
    {
        const char *query;
        bool matches;
    };
    // A blank query matches. Otherwise the query is trimmed and letter case is ignored, so " MASK
    // " finds "n95 mask". 仓库 occurs in the remark alone and must not match; 入库 occurs nowhere in
    // this record.
    const Case cases[] = {
        {"", true},       {"   ", true},  {"口罩", true},  {"N95", true},
        {" MASK ", true}, {"王五", true}, {"仓库", false}, {"入库", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(moduleMatchQuery(supply, QString::fromUtf8(c.query)), c.matches) << c.query;
    // A bad detail searches the title alone.
    EXPECT_TRUE(moduleMatchQuery(record(WorkModule::supply, QStringLiteral("口罩"), at, QStringLiteral("[")),
                                 QStringLiteral("口")));
}

TEST(ModuleSchemas, TheFormStartsFromTheRecordOrFromDefaultsAndPresets)
{
    const ModuleSchema &trip = kModuleSchemas[WorkModule::trip];
    // The preset offers a time and a title, to show that the first is taken and the second is
    // dropped.
    const ModuleValues fresh =
        moduleInitialValues(trip, std::nullopt, values({{"time", "2026-02-01T08:00:00.000"}, {"title", "x"}}));
    // Neither value is in the preset, so both are the schema's own defaults for a new trip.
    EXPECT_EQ(fresh.value(QStringLiteral("type")), QStringLiteral("外出调研"));
    EXPECT_EQ(fresh.value(QStringLiteral("useCar")), QStringLiteral("否"));
    EXPECT_EQ(fresh.value(QStringLiteral("time")), QStringLiteral("2026-02-01T08:00:00.000"));
    // Presets only reach the date column.
    EXPECT_EQ(fresh.value(QStringLiteral("title")), QString());

    // An edited record keeps what it holds: no defaults for the fields it lacks.
    const ModuleItem stored =
        record(WorkModule::trip, QStringLiteral("调研"), QDateTime(QDate(2026, 2, 3), QTime(10, 0)),
               QStringLiteral(R"({"title":"调研","place":"社工站","unknown":"x"})"));
    // The type stays empty where a new form would get 外出调研: filling it in would change the record
    // on the next save without the user having chosen it. The time comes from the date column,
    // since the stored detail has none.
    const ModuleValues edit = moduleInitialValues(trip, stored, {});
    EXPECT_EQ(edit.value(QStringLiteral("type")), QString());
    EXPECT_EQ(edit.value(QStringLiteral("place")), QStringLiteral("社工站"));
    EXPECT_EQ(edit.value(QStringLiteral("time")), QStringLiteral("2026-02-03T10:00:00.000"));
    // The form takes over the schema's keys, not whatever the stored detail happens to hold.
    EXPECT_FALSE(edit.contains(QStringLiteral("unknown")));
    // Saved again, the unknown key is gone and the date column stays out of the detail.
    EXPECT_EQ(moduleDetailText(trip, edit), QStringLiteral(R"({"title":"调研","place":"社工站"})"));
}
