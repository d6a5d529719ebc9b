/*
 * Checks how a failed request is turned into a text for the user, and how an answer's body is
 * parsed and judged. friendlyHttpError takes a ServiceError directly or inside an exception
 * pointer and falls back to a general text for anything else. The ServiceResponse tests cover the
 * two helpers around it: whether a body reports success, and whether it holds a message from the
 * server.
 */
#include "core/network/service_error.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The content type is fixed to JSON, so the body is parsed; one that cannot be parsed would be
// kept as text.
std::optional<ServiceResponse> answer(int status, const char *body)
{
    return ServiceResponse::fromBytes(status, "application/json", body);
}

struct Case
{
    ServiceFailure kind;
    // Empty when the request failed before an answer came.
    std::optional<ServiceResponse> response;
    const char *text;
};

}  // namespace

// Kinds that a loopback test cannot provoke (a bad certificate, a cancelled or unclassified
// failure carrying an answer) are checked here; the service client tests cover the rest
// over real sockets.
TEST(FriendlyHttpError, EachFailureKindHasItsText)
{
    // A message in the answer wins over the built-in text, both for an unknown failure and for
    // status 401. Without one, the status decides: 499 gives the plain failure text and 500 the
    // server text. A bad response without an answer shows 0, and an array that contains "error"
    // does not count as a message.
    const Case cases[] = {
        {ServiceFailure::connectionTimeout, {}, "连接超时，请检查网络后重试"},
        {ServiceFailure::sendTimeout, {}, "连接超时，请检查网络后重试"},
        {ServiceFailure::receiveTimeout, {}, "连接超时，请检查网络后重试"},
        {ServiceFailure::badCertificate, {}, "安全证书校验失败"},
        {ServiceFailure::cancelled, {}, "请求已取消"},
        {ServiceFailure::connectionError, {}, "网络连接失败，请检查网络"},
        {ServiceFailure::unknown, {}, "网络异常，请稍后重试"},
        {ServiceFailure::unknown, answer(0, "{\"error\":\"服务维护中\"}"), "服务维护中"},
        {ServiceFailure::badResponse, {}, "请求失败（0）"},
        {ServiceFailure::badResponse, answer(0, "{}"), "请求失败（0）"},
        {ServiceFailure::badResponse, answer(499, "[\"error\"]"), "请求失败（499）"},
        {ServiceFailure::badResponse, answer(500, "{}"), "服务器开小差了（500），请稍后重试"},
        {ServiceFailure::badResponse, answer(401, "{\"error\":\"账号已停用\"}"), "账号已停用"},
    };
    for (const Case &c : cases) {
        const ServiceError error(c.kind, c.response);
        EXPECT_EQ(friendlyHttpError(error), QString::fromUtf8(c.text)) << c.text;
        // The same error inside an exception pointer must give the same text, as it would when
        // caught from a future or a catch-all handler.
        EXPECT_EQ(friendlyHttpError(std::make_exception_ptr(error)), QString::fromUtf8(c.text));
    }
}

TEST(FriendlyHttpError, AnythingElseThrownReadsAsAGenericFailure)
{
    const QString generic = QStringLiteral("操作失败，请重试");
    EXPECT_EQ(friendlyHttpError(std::runtime_error("type error while reading a body")), generic);
    EXPECT_EQ(friendlyHttpError(std::make_exception_ptr(std::bad_alloc())), generic);
    EXPECT_EQ(friendlyHttpError(std::make_exception_ptr(42)), generic);
    // An empty pointer has to be recognized before any rethrow, because std::rethrow_exception
    // requires one that is not null.
    EXPECT_EQ(friendlyHttpError(std::exception_ptr()), generic);
}

TEST(ServiceResponse, OnlyAnObjectWithBooleanTrueOkIsSuccessful)
{
    EXPECT_TRUE(isOkEnvelope(OrderedJson::parse(R"({"ok":true})")));
    EXPECT_FALSE(isOkEnvelope(OrderedJson::parse(R"({"ok":"true"})")));
    EXPECT_FALSE(isOkEnvelope(OrderedJson::parse(R"({"ok":1})")));
    EXPECT_FALSE(isOkEnvelope(OrderedJson::parse(R"({"ok":false})")));
    // The array is refused even though the object inside it would pass.
    EXPECT_FALSE(isOkEnvelope(OrderedJson::parse(R"([{"ok":true}])")));
    EXPECT_FALSE(isOkEnvelope(OrderedJson::parse(R"({})")));
}

TEST(ServiceResponse, JsonThatDoesNotParseIsKeptAsText)
{
    // The body breaks off in the middle of "true", as a cut connection would leave it. It stays
    // available as text, but no message can be read from it.
    const ServiceResponse response = ServiceResponse::fromBytes(200, "application/json", "{\"ok\":tr");
    ASSERT_TRUE(response.body.is_string());
    EXPECT_EQ(response.body.get<std::string>(), "{\"ok\":tr");
    EXPECT_FALSE(serverMessage(&response).has_value());
    // A null pointer is accepted and means that there was no answer.
    EXPECT_FALSE(serverMessage(nullptr).has_value());
}
