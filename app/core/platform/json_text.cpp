#include "core/platform/json_text.h"

#include <nlohmann/detail/input/json_sax.hpp>

namespace JsonText {

namespace {

// Builds the value as nlohmann's own DOM parser does, but stops the parse at the first array
// or object nested deeper than kMaxDepth.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<OrderedJson>
{
public:
    using Base = nlohmann::detail::json_sax_dom_parser<OrderedJson>;
    explicit DepthLimitedBuilder(OrderedJson &root) : Base(root, false) {}

    bool start_object(std::size_t length) { return ++m_depth <= kMaxDepth && Base::start_object(length); }
    bool end_object()
    {
        --m_depth;
        return Base::end_object();
    }
    bool start_array(std::size_t length) { return ++m_depth <= kMaxDepth && Base::start_array(length); }
    bool end_array()
    {
        --m_depth;
        return Base::end_array();
    }
    bool parse_error(std::size_t position, const std::string &token, const nlohmann::detail::exception &error)
    {
        m_error = error.what();
        return Base::parse_error(position, token, error);
    }

    bool tooDeep() const { return m_depth > kMaxDepth; }
    const std::string &error() const { return m_error; }

private:
    int m_depth = 0;
    std::string m_error;
};

}  // namespace

std::optional<OrderedJson> parseUtf8(const std::string &utf8, std::string *error)
{
    try {
        OrderedJson value;
        DepthLimitedBuilder builder(value);
        const bool complete = OrderedJson::sax_parse(utf8, &builder);
        if (complete && !builder.is_errored())
            return value;
        if (error)
            *error =
                builder.tooDeep() ? "nesting deeper than " + std::to_string(kMaxDepth) + " levels" : builder.error();
        return std::nullopt;
    } catch (const std::exception &failure) {
        if (error)
            *error = failure.what();
        return std::nullopt;
    }
}

std::optional<OrderedJson> parseUtf8(const QByteArray &bytes)
{
    return parseUtf8(bytes.toStdString(), nullptr);
}

std::optional<OrderedJson> parse(const QString &text)
{
    return parseUtf8(text.toStdString(), nullptr);
}

QString dump(const OrderedJson &value)
{
    return QString::fromStdString(value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

OrderedJson string(const QString &text)
{
    return OrderedJson(text.toStdString());
}

void appendString(std::string &out, const QString &text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + size_t(utf8.size()) + 2);
    out += '"';
    const char *const end = utf8.constEnd();
    for (const char *at = utf8.constBegin(); at != end; ++at) {
        // The characters that need no escape go in runs.
        const char *run = at;
        while (at != end && static_cast<unsigned char>(*at) >= 0x20 && *at != '"' && *at != '\\')
            ++at;
        out.append(run, size_t(at - run));
        if (at == end)
            break;
        const char c = *at;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xf];
                out += kHex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

const OrderedJson *member(const OrderedJson &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString textForm(const OrderedJson &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return dump(value);
}

QString textFormOf(const OrderedJson &object, const char *key)
{
    const OrderedJson *value = member(object, key);
    return value ? textForm(*value) : QString();
}

std::optional<OrderedJson> itemsOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto value = parse(text);
    if (!value)
        return std::nullopt;
    const OrderedJson *items = member(*value, "items");
    if (!items || !items->is_array())
        return std::nullopt;
    return *items;
}

QString dumpItemsDocument(std::optional<int> version, OrderedJson items)
{
    OrderedJson document = OrderedJson::object();
    if (version)
        document["v"] = *version;
    document["items"] = std::move(items);
    return dump(document);
}

std::optional<OrderedJson> objectMemberOf(const QString &text, const char *key)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto value = parse(text);
    if (!value)
        return std::nullopt;
    const OrderedJson *object = member(*value, key);
    if (!object || !object->is_object())
        return std::nullopt;
    return *object;
}

QString dumpMapDocument(int version, const char *key, OrderedJson value)
{
    OrderedJson document = OrderedJson::object();
    document["v"] = version;
    document[key] = std::move(value);
    return dump(document);
}

}  // namespace JsonText
