/*
 * Pins down how manifest text is parsed, compared, written back and turned into a Windows download
 * address, and how predownload progress is worked out. parseUpdateManifest is the gate: a missing
 * or mistyped required field refuses the whole manifest. Among the optional fields, a mistyped
 * link, size or hash is merely dropped, whereas notes that are not a list or a publishedAt that is
 * not text refuse everything.
 */
#include "core/update/update_manifest.h"

#include "core/update/predownload_state.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The argument is placed right before the closing brace, so it must be empty or start with a
// comma.
QString withFields(const char *fields)
{
    return QStringLiteral(R"({"version":"2.2.46","build":106,"apk":"/a.apk","mac":"/m.zip")")
           + QString::fromUtf8(fields) + QLatin1Char('}');
}

TEST(UpdateManifest, buildIsAnIntegerOrTheDecimalIntegerOfItsTextForm)
{
    // The build is raw JSON, so the inner quotes make it a string. 107.0 equals 107 in value but
    // is a floating-point number, and it is refused.
    const struct
    {
        const char *build;
        std::optional<qint64> read;
    } cases[] = {{"107", 107},           {"\"107\"", 107},    {"107.0", std::nullopt}, {"\"v107\"", std::nullopt},
                 {"null", std::nullopt}, {"0", std::nullopt}, {"-3", std::nullopt}};
    for (const auto &c : cases) {
        const QString text = QStringLiteral(R"({"version":"2.2.47","apk":"/a","mac":"/m","build":)")
                             + QString::fromUtf8(c.build) + QLatin1Char('}');
        const std::optional<UpdateManifest> manifest = parseUpdateManifest(text);
        // A refused manifest is mapped to no value, so refusals and accepted builds can be
        // compared with the same column.
        EXPECT_EQ(manifest ? std::optional<qint64>(manifest->build) : std::nullopt, c.read) << c.build;
    }
}

TEST(UpdateManifest, isUsableOnlyWithVersionBuildAndBothOtherPlatformLinks)
{
    EXPECT_TRUE(parseUpdateManifest(withFields("")));
    // Neither notes nor publishedAt is required, as the manifest accepted above has neither, but
    // with the wrong type each makes the manifest unusable.
    const char *unusable[] = {
        R"({"version":"2.2.46","build":106,"apk":"/a.apk"})",
        R"({"version":"","build":106,"apk":"/a.apk","mac":"/m.zip"})",
        R"({"version":2,"build":106,"apk":"/a.apk","mac":"/m.zip"})",
        R"({"version":"2.2.46","build":106,"apk":"/a.apk","mac":"/m.zip","notes":"修复"})",
        R"({"version":"2.2.46","build":106,"apk":"/a.apk","mac":"/m.zip","publishedAt":5})",
        R"([{"version":"2.2.46"}])",
        "<html>",
        "",
    };
    for (const char *text : unusable)
        EXPECT_EQ(parseUpdateManifest(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(UpdateManifest, optionalFieldsAreKeptOnlyWithTheirType)
{
    const std::optional<UpdateManifest> typed = parseUpdateManifest(
        withFields(R"(,"win":"/w.exe","winSizeMB":88.5,"winSha256":"ab12","macSizeMB":"90","notes":["一",2,"二"])"));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->win, QStringLiteral("/w.exe"));
    EXPECT_EQ(typed->winSizeMB, 88.5);
    EXPECT_EQ(typed->winSha256, QStringLiteral("ab12"));
    // Unlike the build, a size given as text is not converted; it counts as absent. In the notes,
    // only the entry that is not text is left out and the others keep their order.
    EXPECT_EQ(typed->macSizeMB, std::nullopt);
    EXPECT_EQ(typed->notes, (QStringList{"一", "二"}));

    const std::optional<UpdateManifest> odd = parseUpdateManifest(withFields(R"(,"win":7,"apkSha256":1)"));
    ASSERT_TRUE(odd);
    // An absent Windows link is an empty string, while an absent hash is no value at all.
    EXPECT_EQ(odd->win, QString());
    EXPECT_EQ(odd->apkSha256, std::nullopt);
}

TEST(UpdateManifest, writesItsKeysBackInOrderLeavingOutWhatIsAbsent)
{
    const std::optional<UpdateManifest> manifest =
        parseUpdateManifest(withFields(R"(,"publishedAt":"2024-03-05","winSha256":"ab","notes":["修复"])"));
    ASSERT_TRUE(manifest);
    // publishedAt came after the links in the input but is written right after the build, so the
    // order is the writer's and not the input's.
    EXPECT_EQ(manifest->toJson().dump(),
              R"({"version":"2.2.46","build":106,"publishedAt":"2024-03-05","apk":"/a.apk","mac":"/m.zip",)"
              R"("winSha256":"ab","notes":["修复"]})");
    // The JSON is compared because manifests count as equal on build and version alone, which
    // would hide a lost field.
    EXPECT_EQ(parseUpdateManifest(QString::fromStdString(manifest->toJson().dump()))->toJson(), manifest->toJson());
}

TEST(UpdateManifest, twoManifestsAreEqualWhenBuildAndVersionAgree)
{
    UpdateManifest a = *parseUpdateManifest(withFields(""));
    UpdateManifest b = a;
    b.notes = QStringList{"其他"};
    b.win = QStringLiteral("/other.exe");
    EXPECT_EQ(a, b);
    b.build = 107;
    EXPECT_FALSE(a == b);
}

TEST(DownloadTargets, linksResolveAgainstTheDownloadSite)
{
    const QString site = QStringLiteral("https://dl.example");
    UpdateManifest manifest = *parseUpdateManifest(withFields(""));
    EXPECT_EQ(winUpdateTargetUrl(site, manifest), QStringLiteral("https://dl.example/#download"));
    manifest.win = QStringLiteral("/downloads/ombrel-setup.exe");
    EXPECT_EQ(winUpdateTargetUrl(site, manifest), QStringLiteral("https://dl.example/downloads/ombrel-setup.exe"));
    manifest.win = QStringLiteral("https://mirror.example/setup.exe");
    EXPECT_EQ(winUpdateTargetUrl(site, manifest), manifest.win);
    // Joined directly to the site, the @ would turn the site's name into user information and what
    // follows into the host. The slash put in between keeps the link a path on the site.
    manifest.win = QStringLiteral("@evil.example/setup.exe");
    EXPECT_EQ(winUpdateTargetUrl(site, manifest), QStringLiteral("https://dl.example/@evil.example/setup.exe"));
}

TEST(PredownloadState, progressIsTheReceivedShareOfAKnownTotal)
{
    PredownloadState state;
    // 50 of 200 bytes gives 0.25. An unknown total gives no progress, and neither does a total of
    // zero, which could not be divided by.
    state.receivedBytes = 50;
    EXPECT_EQ(state.progress(), std::nullopt);
    state.totalBytes = 200;
    EXPECT_EQ(state.progress(), 0.25);
    state.totalBytes = 0;
    EXPECT_EQ(state.progress(), std::nullopt);
    EXPECT_TRUE(PredownloadController().idle());
}

}  // namespace
