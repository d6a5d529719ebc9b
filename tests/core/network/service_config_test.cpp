/*
 * Runs sample addresses through normalizeApiOrigin(), which gives either a bare origin or an empty
 * string, then checks that fromEnvironment() applies that clean-up to LEDRA_API_ORIGIN. The second
 * test changes the process environment, so it takes both configurations and puts the old value
 * back before its first assertion.
 */
#include "core/network/service_config.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(ServiceConfig, OriginsAreUsableOnlyWhenTheTokenCannotTravelInTheClear)
{
    const struct
    {
        const char *setting;
        const char *origin;
    } cases[] = {
        {"https://svc.example.cn", "https://svc.example.cn"},
        {"  https://svc.example.cn//  ", "https://svc.example.cn"},
        {"https://svc.example.cn:8443", "https://svc.example.cn:8443"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://localhost:3000", "http://localhost:3000"},
        {"http://[::1]:3000", "http://[::1]:3000"},
        {"http://svc.example.cn", ""},
        {"ftp://svc.example.cn", ""},
        {"https://svc.example.cn/api", ""},
        {"https://svc.example.cn?x=1", ""},
        {"https://user:pw@svc.example.cn", ""},
        {"svc.example.cn", ""},
        {"", ""},
    };
    // Outer spaces and trailing slashes are dropped, but a path, query or user part rejects the
    // whole setting. Plain http passes for the loopback hosts alone.
    for (const auto &c : cases)
        EXPECT_EQ(normalizeApiOrigin(QString::fromUtf8(c.setting)), QString::fromUtf8(c.origin)) << c.setting;
}

TEST(ServiceConfig, TheOriginComesFromTheEnvironmentWithTheStandardLimits)
{
    const QByteArray previous = qgetenv("LEDRA_API_ORIGIN");
    qputenv("LEDRA_API_ORIGIN", "https://svc.example.cn/");
    const ServiceConfig configured = ServiceConfig::fromEnvironment();
    qunsetenv("LEDRA_API_ORIGIN");
    const ServiceConfig unset = ServiceConfig::fromEnvironment();
    // qgetenv() gives a null array for an absent variable, which then simply stays unset.
    if (!previous.isNull())
        qputenv("LEDRA_API_ORIGIN", previous);

    EXPECT_EQ(configured.apiOrigin, QStringLiteral("https://svc.example.cn"));
    EXPECT_EQ(configured.connectTimeout, ServiceConfig::Millis(10'000));
    EXPECT_EQ(configured.sendTimeout, ServiceConfig::Millis(15'000));
    EXPECT_EQ(configured.receiveTimeout, ServiceConfig::Millis(15'000));
    EXPECT_TRUE(unset.apiOrigin.isEmpty());
}
