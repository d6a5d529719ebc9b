/*
 * Runs the task DAO's settings calls against a test database and checks both the text stored in
 * app_settings and what the readers make of it. Each kind of setting lives as one text row under
 * its own key, so a save replaces the whole list or document. Tests either go through the DAO's
 * saves or plant raw text, then compare the row, a one-off read or the values a watch has emitted.
 * A missing row, an empty list and damaged text are kept apart throughout, because they lead to
 * different results.
 */
#include "core/rules/work_categories.h"
#include "support/golden.h"
#include "support/settle.h"
#include "task_dao_records_fixture.h"

namespace {

// Adds nothing to the records fixture; gtest takes the suite name from the class, so these tests
// need a type of their own.
class TaskDaoSettings : public TaskDaoRecordsFixture
{};

const QString kCategories = QString::fromUtf8(kWorkCategoriesSettingKey);
const QString kDepartments = QString::fromUtf8(kDepartmentsSettingKey);
const QString kProfile = QString::fromUtf8(kUserProfileSettingKey);
const QString kDocTemplates = QString::fromUtf8(kDocTemplatesSettingKey);
const QString kNotifyTemplates = QString::fromUtf8(kNotifyTemplatesSettingKey);

// Compared as raw text, so the key order, the spacing and the order of the seven names all count.
const QString kBuiltinCategoriesRow =
    QStringLiteral(R"({"v":2,"items":["任务","会议","公文","外出","用章","物资","日程"]})");

// Expected result for a row in an older format: the built-ins come first, then the row's own items
// that are not built in.
QStringList builtinsAnd(const QStringList &custom)
{
    return builtinCategories() + custom;
}

}  // namespace

// ---- Start-up bootstraps ------------------------------------------------------------

TEST_F(TaskDaoSettings, AFreshDatabaseGetsTheBuiltInCategoriesAndDocumentTemplates)
{
    waitFor(dao.ensureCategoriesBootstrap());
    waitFor(dao.ensureDocTemplatesBootstrap());

    EXPECT_EQ(setting(kCategories), kBuiltinCategoriesRow);
    const auto templates = setting(kDocTemplates);
    // ASSERT leaves the test here when the row is missing, before the optional is dereferenced
    // below.
    ASSERT_TRUE(templates);
    EXPECT_TRUE(matchesGolden(*templates, QStringLiteral("core/rules/golden/doc_templates_builtin.json")));
}

TEST_F(TaskDaoSettings, TheCategoriesBootstrapRewritesOnlyRowsInAnOlderFormat)
{
    struct Case
    {
        const char *stored;
        QString after;
    };
    // The first three rows already say version 2 and must come back character for character, even
    // with no items, odd spacing or an extra key. Older rows gain the built-ins: in the one with
    // three entries, 会议 is built in and " 项目 " equals 项目 once trimmed, so seven built-ins plus one
    // custom name remain. Text that cannot be read becomes the built-in row.
    const std::vector<Case> cases = {
        {R"({"v":2,"items":[]})", QStringLiteral(R"({"v":2,"items":[]})")},
        {R"({"v":2,"items":["会议","项目"]})", QStringLiteral(R"({"v":2,"items":["会议","项目"]})")},
        {R"({"v":2, "items": ["项目"], "extra": 1})", QStringLiteral(R"({"v":2, "items": ["项目"], "extra": 1})")},
        {R"(["项目"])", encodeCustomCategories(builtinsAnd({QStringLiteral("项目")}))},
        {R"(["会议","项目"," 项目 "])", encodeCustomCategories(builtinsAnd({QStringLiteral("项目")}))},
        {R"({"items":["项目"]})", encodeCustomCategories(builtinsAnd({QStringLiteral("项目")}))},
        {R"({"v":1,"items":["项目"]})", encodeCustomCategories(builtinsAnd({QStringLiteral("项目")}))},
        {"not json", kBuiltinCategoriesRow},
        {"", kBuiltinCategoriesRow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        putSetting(kCategories, QString::fromUtf8(c.stored));
        waitFor(dao.ensureCategoriesBootstrap());
        EXPECT_EQ(setting(kCategories), c.after);
    }
}

TEST_F(TaskDaoSettings, TheTemplatesBootstrapLeavesAnyPresentRowAlone)
{
    // An empty string still counts as a present row here, whereas the categories bootstrap
    // replaces it.
    for (const char *stored : {"garbage", R"({"v":1,"items":[]})", ""}) {
        SCOPED_TRACE(stored);
        putSetting(kDocTemplates, QString::fromUtf8(stored));
        waitFor(dao.ensureDocTemplatesBootstrap());
        EXPECT_EQ(setting(kDocTemplates), QString::fromUtf8(stored));
    }
}

// ---- Categories and departments -----------------------------------------------------

TEST_F(TaskDaoSettings, TheCategoryWatchReadsEveryRowFormatAndFollowsSaves)
{
    StreamRecorder<QStringList> categories(dao.watchAllCategories());
    categories.waitForValues(1);
    EXPECT_EQ(categories.last(), builtinCategories());

    struct Step
    {
        std::function<QFuture<void>()> write;
        QStringList expected;
    };
    // A saved list is read back as it stands, so leaving out built-ins removes them and saving
    // nothing gives an empty list. The two raw rows behave differently: the bare array is merged
    // with the built-ins, where 任务 is already among them and adds nothing, and broken text reads
    // as the built-ins alone.
    const std::vector<Step> steps = {
        {[this] {
             return dao.saveCustomCategories({QStringLiteral("会议"), QStringLiteral("项目")});
         },
         {QStringLiteral("会议"), QStringLiteral("项目")}},
        {[this] { return dao.saveCustomCategories({}); }, {}},
        {[this] {
             // Goes around saveCustomCategories to plant an older format; the watch must wake for
             // this write too.
             return db.run([](SqlConnection &c) {
                 upsertRow(c, AppSettingsCompanion::insert(kCategories, QStringLiteral(R"(["项目","任务"])")));
             });
         },
         builtinsAnd({QStringLiteral("项目")})},
        {[this] {
             return db.run([](SqlConnection &c) {
                 upsertRow(c, AppSettingsCompanion::insert(kCategories, QStringLiteral("{broken")));
             });
         },
         builtinCategories()},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        waitFor(steps[i].write());
        // The value seen before the loop was the first, so step 0 waits for the second and step 3
        // for the fifth.
        categories.waitForValues(i + 2);
        EXPECT_EQ(categories.last(), steps[i].expected);
    }
    // Falling back to the built-ins is done on reading and must not repair the row.
    EXPECT_EQ(setting(kCategories), QStringLiteral("{broken"));
}

TEST_F(TaskDaoSettings, DepartmentsAreEmptyUntilSavedAndEachSaveIsOneRow)
{
    StreamRecorder<QStringList> departments(dao.watchDepartments());
    departments.waitForValues(1);
    EXPECT_TRUE(departments.last().isEmpty());

    waitFor(dao.saveDepartments({QStringLiteral("办公室"), QStringLiteral("一科")}));
    departments.waitForValues(2);
    EXPECT_EQ(departments.last(), (QStringList{QStringLiteral("办公室"), QStringLiteral("一科")}));
    EXPECT_EQ(setting(kDepartments), QStringLiteral(R"({"v":1,"items":["办公室","一科"]})"));

    waitFor(dao.saveDepartments({QStringLiteral("二科")}));
    departments.waitForValues(3);
    EXPECT_EQ(departments.last(), QStringList{QStringLiteral("二科")});
    // Two saves under one key leave one row, and watching has not added any.
    EXPECT_EQ(rowCount(QStringLiteral("app_settings")), 1);
}

TEST_F(TaskDaoSettings, ADamagedDepartmentsRowReadsAsNoDepartments)
{
    // JSON cut off in the middle. It has to arrive as an empty list, not as an error on the
    // stream.
    putSetting(kDepartments, QStringLiteral("{\"v\":1,\"items\":"));
    StreamRecorder<QStringList> departments(dao.watchDepartments());
    departments.waitForValues(1);
    EXPECT_TRUE(departments.last().isEmpty());
    EXPECT_TRUE(departments.errors().empty());
}

// ---- User profile -------------------------------------------------------------------

TEST_F(TaskDaoSettings, TheProfileDocumentRoundTripsExactly)
{
    EXPECT_FALSE(waitFor(dao.getUserProfileKv()));
    StreamRecorder<std::optional<UserProfileKv>> watched(dao.watchUserProfileKv());
    watched.waitForValues(1);
    EXPECT_FALSE(watched.last());

    UserProfileKv profile;
    profile.name = QStringLiteral("王芳");
    profile.org = QStringLiteral("办公室");
    profile.role = QStringLiteral("科员");
    // Too large for 32 bits, so a read that narrowed it would change the text encoded again below.
    profile.updatedAt = 1'715'738'400'123;
    // The spaces at both ends are deliberate: trimming on the way in or out would break the exact
    // match.
    profile.avatar = QStringLiteral(" /9j/4AAQ ");
    ProfileResume resume;
    resume.bio = QStringLiteral("简介");
    resume.works = {
        WorkRecord{QStringLiteral("2019.7"), QStringLiteral("至今"), QStringLiteral("某局"), QStringLiteral("科员")}};
    profile.resume = resume;
    waitFor(dao.saveUserProfileKv(profile));

    EXPECT_EQ(setting(kProfile), profile.encode());
    const auto read = waitFor(dao.getUserProfileKv());
    ASSERT_TRUE(read);
    // Encoding the profile that was read compares the whole document, nested resume included, in
    // one check.
    EXPECT_EQ(read->encode(), profile.encode());
    watched.waitForValues(2);
    ASSERT_TRUE(watched.last());
    EXPECT_EQ(watched.last()->encode(), profile.encode());
}

TEST_F(TaskDaoSettings, AnUnreadableProfileRowReadsAsNoProfile)
{
    // The last row is valid JSON with a name, but its updatedAt is text; the result must be no
    // profile, not a partly filled one.
    for (const char *stored : {"", "not json", "[]", R"({"name":"王芳","updatedAt":"123"})"}) {
        SCOPED_TRACE(stored);
        putSetting(kProfile, QString::fromUtf8(stored));
        EXPECT_FALSE(waitFor(dao.getUserProfileKv()));
    }
}

// ---- Document and notify templates --------------------------------------------------

TEST_F(TaskDaoSettings, DocumentTemplatesFallBackToTheBuiltInsOnlyWhileTheRowIsAbsent)
{
    StreamRecorder<QList<DocTemplate>> templates(dao.watchDocTemplates());
    templates.waitForValues(1);
    EXPECT_EQ(templates.last(), builtinDocTemplates());

    // The braces, the line break and the two ideographic spaces must all survive storage.
    const QList<DocTemplate> saved{DocTemplate{QStringLiteral("dtx1"), QStringLiteral("请示"), QStringLiteral("公文"),
                                               QStringLiteral("{{标题}}\n\u3000\u3000正文")}};
    waitFor(dao.saveDocTemplates(saved));
    templates.waitForValues(2);
    EXPECT_EQ(templates.last(), saved);
    EXPECT_EQ(setting(kDocTemplates), encodeDocTemplates(saved));

    // Saving an empty list still writes a row, and a present row keeps the built-ins from coming
    // back.
    waitFor(dao.saveDocTemplates({}));
    templates.waitForValues(3);
    EXPECT_TRUE(templates.last().isEmpty());

    // A later start-up leaves the user's (empty) list alone.
    waitFor(dao.ensureDocTemplatesBootstrap());
    EXPECT_EQ(setting(kDocTemplates), encodeDocTemplates({}));
}

TEST_F(TaskDaoSettings, NotifyTemplatesAreEmptyUntilSavedAndSurviveADamagedRow)
{
    StreamRecorder<QList<NotifyTemplate>> templates(dao.watchNotifyTemplates());
    templates.waitForValues(1);
    EXPECT_TRUE(templates.last().isEmpty());

    const QList<NotifyTemplate> saved{
        NotifyTemplate{QStringLiteral("nt1"),
                       QStringLiteral("常用单位"),
                       {NotifyTemplateUnit{QStringLiteral("财政局"), QStringLiteral("张三 138")},
                        NotifyTemplateUnit{QStringLiteral("教育局"), QString()}}}};
    waitFor(dao.saveNotifyTemplates(saved));
    templates.waitForValues(2);
    EXPECT_EQ(templates.last(), saved);
    EXPECT_EQ(setting(kNotifyTemplates), encodeNotifyTemplates(saved));

    // Valid JSON of the wrong shape: units is an object where a saved template has a list. The
    // watch must give an empty list and stay free of errors.
    waitFor(db.run([](SqlConnection &c) {
        upsertRow(c, AppSettingsCompanion::insert(kNotifyTemplates,
                                                  QStringLiteral(R"({"items":[{"name":"x","units":{}}]})")));
    }));
    templates.waitForValues(3);
    EXPECT_TRUE(templates.last().isEmpty());
    EXPECT_TRUE(templates.errors().empty());
}

TEST_F(TaskDaoSettings, SettingsWatchesWakeOnlyThroughSettingsWrites)
{
    StreamRecorder<QStringList> departments(dao.watchDepartments());
    departments.waitForValues(1);

    waitFor(dao.addCabinetTag(QStringLiteral("合同")));
    // Lets a stray wake-up arrive before the count is checked; otherwise it could come later and
    // go unnoticed.
    settle(db);
    EXPECT_EQ(departments.values().size(), 1u);

    waitFor(dao.saveNotifyTemplates({}));
    // Another key in the same table does wake the watch, so a second value arrives although no
    // departments were saved.
    departments.waitForValues(2);
    EXPECT_EQ(departments.values().size(), 2u);
}
