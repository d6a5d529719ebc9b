#include "core/rules/user_profile.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

WorkRecord work(const char *from, const char *to, const char *org, const char *title)
{
    return WorkRecord{QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(org), QString::fromUtf8(title)};
}

UserProfileKv fullProfile()
{
    ProfileResume resume;
    resume.bio = QStringLiteral("十年文秘");
    resume.birthDate = QStringLiteral("1990.5");
    resume.political = QStringLiteral("党员");
    resume.education = QStringLiteral("本科");
    resume.joinDate = QStringLiteral("2012年7月");
    resume.phone = QStringLiteral("0771-1234567");
    resume.email = QStringLiteral("li@example.cn");
    resume.works = {work("2019.7", "至今", "市政府办公室", "科员"), work("2012年7月", "2019年6月", "区财政局", "")};
    UserProfileKv profile;
    profile.name = QStringLiteral("李华");
    profile.org = QStringLiteral("市政府办公室");
    profile.role = QStringLiteral("科员");
    profile.updatedAt = 1'773'295'200'123;
    profile.avatar = QStringLiteral("/9j/4AAQ");
    profile.resume = resume;
    return profile;
}

}  // namespace

TEST(UserProfile, TheDocumentIsWrittenWithoutVersionAndWithTheResumeOnlyWhenThereIsOne)
{
    EXPECT_TRUE(matchesGolden(fullProfile().encode(), "core/rules/golden/user_profile_full.json"));
    EXPECT_TRUE(matchesGolden(UserProfileKv().encode(), "core/rules/golden/user_profile_blank.json"));
    UserProfileKv withEmptyResume;
    withEmptyResume.name = QStringLiteral("王");
    withEmptyResume.updatedAt = -5;
    withEmptyResume.resume = ProfileResume();
    EXPECT_TRUE(matchesGolden(withEmptyResume.encode(), "core/rules/golden/user_profile_empty_resume.json"));
}

TEST(UserProfile, AnEncodedProfileDecodesToTheSameValues)
{
    const UserProfileKv original = fullProfile();
    const auto back = UserProfileKv::decode(original.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, original.name);
    EXPECT_EQ(back->org, original.org);
    EXPECT_EQ(back->role, original.role);
    EXPECT_EQ(back->avatar, original.avatar);
    EXPECT_EQ(back->updatedAt, original.updatedAt);
    EXPECT_EQ(back->resume, original.resume);
    EXPECT_EQ(back->encode(), original.encode());

    const auto resume = ProfileResume::decode(original.resume->encode());
    EXPECT_EQ(resume, original.resume);
}

TEST(UserProfile, DecodingIsLenientButNeedsANumericUpdateTime)
{
    struct Case
    {
        const char *text;
        // Nothing expected when unset; otherwise a check on the decoded profile.
        std::function<void(const UserProfileKv &)> check;
    };
    const Case cases[] = {
        {"", {}},
        {"not json", {}},
        {"[1,2]", {}},
        {"\"profile\"", {}},
        {"{\"name\":\"李华\",\"org\":\"办公室\",\"role\":\"科员\",\"avatar\":\"\"}", {}},
        {"{\"name\":\"李华\",\"updatedAt\":\"1773295200123\"}", {}},
        {"{\"name\":\"李华\",\"updatedAt\":null}", {}},
        {"{\"name\":\"李华\",\"updatedAt\":true}", {}},
        {"{\"updatedAt\":1e30}", {}},
        {"{\"updatedAt\":18446744073709551615}", {}},
        {"{\"updatedAt\":1773295200123.9}",
         [](const UserProfileKv &p) {
             EXPECT_EQ(p.updatedAt, 1'773'295'200'123);
             EXPECT_EQ(p.name, QString());
             EXPECT_EQ(p.resume, std::nullopt);
         }},
        {"{\"updatedAt\":-1.5}", [](const UserProfileKv &p) { EXPECT_EQ(p.updatedAt, -1); }},
        {"{\"name\":\"  李华 \",\"org\":5,\"role\":null,\"avatar\":\" /9j/ \",\"updatedAt\":7}",
         [](const UserProfileKv &p) {
             EXPECT_EQ(p.name, QStringLiteral("李华"));
             EXPECT_EQ(p.org, QStringLiteral("5"));
             EXPECT_EQ(p.role, QString());
             EXPECT_EQ(p.avatar, QStringLiteral(" /9j/ "));
             EXPECT_EQ(p.updatedAt, 7);
         }},
        {"{\"updatedAt\":1,\"resume\":[]}", [](const UserProfileKv &p) { EXPECT_EQ(p.resume, std::nullopt); }},
        {"{\"updatedAt\":1,\"resume\":\"x\"}", [](const UserProfileKv &p) { EXPECT_EQ(p.resume, std::nullopt); }},
        {"{\"updatedAt\":1,\"resume\":{}}",
         [](const UserProfileKv &p) {
             ASSERT_TRUE(p.resume);
             EXPECT_TRUE(p.resume->isEmpty());
         }},
        {"{\"updatedAt\":1,\"resume\":{\"bio\":\" 简介 \",\"phone\":123,\"works\":[{\"from\":\"2019.7\",\"org\":\"甲\"},"
         "{\"from\":\"\",\"org\":\"乙\"},{\"from\":\"2020\"},\"x\",{\"to\":\"至今\",\"org\":\" \"},{\"title\":\"科员\"},"
         "{\"from\":\" 2021 \",\"to\":\" 至今 \",\"org\":\" 丙 \",\"title\":\" 科长 \"}]}}",
         [](const UserProfileKv &p) {
             ASSERT_TRUE(p.resume);
             EXPECT_EQ(p.resume->bio, QStringLiteral("简介"));
             EXPECT_EQ(p.resume->phone, QStringLiteral("123"));
             // Every record with a start, an employer or a post is kept; one with only an end is not.
             EXPECT_EQ(p.resume->works, QList<WorkRecord>({work("2019.7", "", "甲", ""), work("", "", "乙", ""),
                                                           work("2020", "", "", ""), work("", "", "", "科员"),
                                                           work("2021", "至今", "丙", "科长")}));
         }},
        {"{\"updatedAt\":1,\"resume\":{\"works\":{\"from\":\"2019\",\"org\":\"甲\"}}}",
         [](const UserProfileKv &p) {
             ASSERT_TRUE(p.resume);
             EXPECT_TRUE(p.resume->works.isEmpty());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = UserProfileKv::decode(QString::fromUtf8(c.text));
        if (!c.check) {
            EXPECT_FALSE(decoded.has_value());
            continue;
        }
        ASSERT_TRUE(decoded.has_value());
        c.check(*decoded);
    }
}

TEST(UserProfile, AStoredResumeDecodesToNothingOnlyWhenBlankOrUnparsable)
{
    EXPECT_EQ(ProfileResume::decode(QString()), std::nullopt);
    EXPECT_EQ(ProfileResume::decode(QStringLiteral("  \n ")), std::nullopt);
    EXPECT_EQ(ProfileResume::decode(QStringLiteral("{\"bio\":")), std::nullopt);
    EXPECT_EQ(ProfileResume::decode(QStringLiteral("[1]")), ProfileResume());
    EXPECT_EQ(ProfileResume::decode(QStringLiteral("  {\"bio\":\"x\"}  ")).value_or(ProfileResume()).bio,
              QStringLiteral("x"));
}

TEST(UserProfile, AResumeIsEmptyOnlyWithBlankTextsAndNoWorks)
{
    ProfileResume resume;
    EXPECT_TRUE(resume.isEmpty());
    resume.email = QStringLiteral(" \t");
    EXPECT_TRUE(resume.isEmpty());
    resume.email = QStringLiteral("a@b.cn");
    EXPECT_FALSE(resume.isEmpty());
    resume.email.clear();
    resume.works = {work("2020", "", "甲", "")};
    EXPECT_FALSE(resume.isEmpty());
}

TEST(UserProfile, ResumesCompareTextsAndWorksInOrder)
{
    const WorkRecord a = work("2019", "", "甲", "");
    const WorkRecord b = work("2020", "", "乙", "");
    ProfileResume first;
    first.works = {a, b};
    ProfileResume second = first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first), qHash(second));
    second.works = {b, a};
    EXPECT_NE(first, second);
    second.works = {a, b};
    second.phone = QStringLiteral("1");
    EXPECT_NE(first, second);
    EXPECT_EQ(qHash(a), qHash(work("2019", "", "甲", "")));
}

TEST(UserProfile, StartTextsGiveYearMonthKeys)
{
    const std::pair<const char *, int> cases[] = {
        {"2019.7", 201907},
        {"2019年07月", 201907},
        {"2019-07", 201907},
        {"2019/7", 201907},
        {"2021", 202101},
        {"2021年", 202101},
        {"2021年3月", 202103},
        {"2020 年 3 月", 202003},
        {"2020\u30003", 202003},
        {"入职 2020/3", 202003},
        {"2020-13", 202012},
        {"2020.00", 202001},
        {"0000.5", 0},
        {"至今", 0},
        {"", 0},
        {"19.7", 0},
        {"２０２０", 0},
    };
    for (const auto &[text, key] : cases)
        EXPECT_EQ(yearMonthSortKey(QString::fromUtf8(text)), key) << text;
}

TEST(UserProfile, WorksSortNewestFirstWithUndatedLastInInputOrder)
{
    const QList<WorkRecord> input{work("2019.7", "", "甲", ""), work("至今", "", "乙", ""),
                                  work("2021", "", "丙", ""),   work("2021年3月", "", "丁", ""),
                                  work("不详", "", "戊", ""),   work("2021.1", "", "己", "")};
    const QList<WorkRecord> sorted = sortWorksDesc(input);
    QStringList orgs;
    for (const WorkRecord &record : sorted)
        orgs.append(record.org);
    // 2021 and 2021.1 share a key and keep their input order.
    EXPECT_EQ(orgs, QStringList({QStringLiteral("丁"), QStringLiteral("丙"), QStringLiteral("己"), QStringLiteral("甲"),
                                 QStringLiteral("乙"), QStringLiteral("戊")}));
    EXPECT_EQ(input.first().org, QStringLiteral("甲"));
}
