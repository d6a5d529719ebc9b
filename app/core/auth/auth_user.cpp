/*
 * Converts the account's user between its struct, JSON and stored text. Service replies and stored
 * text go through the same fromJson, so both obey the same type rules; encodeUser and decodeUser
 * only add the step between JSON and text.
 */
#include "core/auth/auth_user.h"

#include "core/platform/json_text.h"

#include <cmath>
#include <limits>

namespace {

std::optional<qint64> truncatedInteger(const OrderedJson &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(n);
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // As a double the largest qint64 rounds up to 2^63, which no longer fits, so equality must
        // be caught here too before the cast below.
        if (d >= double(std::numeric_limits<qint64>::max()))
            return std::numeric_limits<qint64>::max();
        if (d <= double(std::numeric_limits<qint64>::min()))
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    return std::nullopt;
}

QString textForm(const OrderedJson &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    // A number such as 42 becomes "42". The replace handler substitutes invalid UTF-8, where the
    // default one would throw.
    return QString::fromStdString(value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

}  // namespace

std::optional<AuthUser> AuthUser::fromJson(const OrderedJson &json)
{
    if (!json.is_object())
        return std::nullopt;
    AuthUser user;
    if (const auto id = json.find("id"); id != json.end() && !id->is_null()) {
        // 3.9 gives 3, while the text "3" gives nothing and rejects the whole user.
        const std::optional<qint64> number = truncatedInteger(*id);
        if (!number)
            return std::nullopt;
        user.id = *number;
    }
    if (const auto name = json.find("username"); name != json.end() && !name->is_null())
        user.username = textForm(*name);
    if (const auto phone = json.find("phone"); phone != json.end() && !phone->is_null()) {
        if (!phone->is_string())
            return std::nullopt;
        user.phone = QString::fromStdString(phone->get_ref<const std::string &>());
    }
    return user;
}

OrderedJson AuthUser::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["username"] = username.toStdString();
    // Leaving out an unknown phone lets fromJson bring it back as unset rather than as an empty
    // text.
    if (phone)
        json["phone"] = phone->toStdString();
    return json;
}

QString encodeUser(const AuthUser &user)
{
    return QString::fromStdString(user.toJson().dump());
}

std::optional<AuthUser> decodeUser(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<OrderedJson> json = JsonText::parse(*text);
    if (!json)
        return std::nullopt;
    return AuthUser::fromJson(*json);
}
