/*
 * Converts the weekly template between its C++ form and JSON text. Writing goes from the sections
 * through toJson() to toJsonText(). Reading goes through fromJsonText(), which parses, checks the
 * shape, lets the lenient fromJson() build the value and then checks what came out. Both
 * directions translate section sources with one shared table, so a source written here reads back
 * as the same source.
 */
#include "core/reports/weekly_template.h"

#include "core/platform/json_text.h"

#include <array>
#include <utility>

namespace {

// Searched by both conversions below. The texts are part of stored templates: changing one makes
// templates saved with the old text read as manual. A new enum value needs a row here and a larger
// array size, or jsonTextOf() writes it as "manual" and the source is lost on reload.
constexpr std::array<std::pair<WeeklySectionSource, const char *>, 9> kSourceTexts{{
    {WeeklySectionSource::summary, "summary"},
    {WeeklySectionSource::tasksVerbose, "tasks_verbose"},
    {WeeklySectionSource::meeting, "module:meeting"},
    {WeeklySectionSource::document, "module:document"},
    {WeeklySectionSource::trip, "module:trip"},
    {WeeklySectionSource::seal, "module:seal"},
    {WeeklySectionSource::supply, "module:supply"},
    {WeeklySectionSource::department, "dept"},
    {WeeklySectionSource::manual, "manual"},
}};

const QString kParseFailed = QStringLiteral("JSON 解析失败：");

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
QString parserMessage(const std::exception &error)
{
    QString message = QString::fromUtf8(error.what());
    if (message.startsWith(u'[')) {
        const qsizetype close = message.indexOf(QStringLiteral("] "));
        // Skips the bracket and the space after it: "[tag] unexpected end" becomes "unexpected
        // end". A message without "] " is kept whole.
        if (close > 0)
            message = message.mid(close + 2);
    }
    return message;
}

}  // namespace

QString jsonTextOf(WeeklySectionSource source)
{
    for (const auto &[value, text] : kSourceTexts) {
        if (value == source)
            return QString::fromLatin1(text);
    }
    return QStringLiteral("manual");
}

WeeklySectionSource weeklySectionSourceFromJson(const QString &text)
{
    for (const auto &[value, json] : kSourceTexts) {
        if (text == QLatin1String(json))
            return value;
    }
    return WeeklySectionSource::manual;
}

OrderedJson WeeklyTemplateSection::toJson() const
{
    OrderedJson map = OrderedJson::object();
    map["heading"] = JsonText::string(heading);
    map["source"] = JsonText::string(jsonTextOf(source));
    map["prompt"] = JsonText::string(prompt);
    return map;
}

WeeklyTemplateSection WeeklyTemplateSection::fromJson(const OrderedJson &map)
{
    return WeeklyTemplateSection{JsonText::textFormOf(map, "heading"),
                                 weeklySectionSourceFromJson(JsonText::textFormOf(map, "source")),
                                 JsonText::textFormOf(map, "prompt")};
}

// The base class holds the message as UTF-8, which is why message() decodes what() as UTF-8;
// another encoding on either side would garble the Chinese text.
WeeklyTemplateException::WeeklyTemplateException(const QString &message) : std::runtime_error(message.toStdString()) {}

const WeeklyTemplate &WeeklyTemplate::defaultTemplate()
{
    static const WeeklyTemplate value{
        QStringLiteral("默认周报模板"),
        {
            {QStringLiteral("一、本周工作概述"), WeeklySectionSource::summary,
             QStringLiteral("用一段话概述本期整体工作情况，涵盖主要成果和进度。")},
            {QStringLiteral("二、重点工作进展"), WeeklySectionSource::tasksVerbose,
             QStringLiteral("逐项梳理本期各项重点工作的推进情况和阶段性成果。")},
            {QStringLiteral("三、会议与协调"), WeeklySectionSource::meeting,
             QStringLiteral("列出本期参加的会议和协调事项。")},
            {QStringLiteral("四、文件流转"), WeeklySectionSource::document, QStringLiteral("列出本期收发的重要文件。")},
            {QStringLiteral("五、下周工作计划"), WeeklySectionSource::manual,
             QStringLiteral("根据以上工作进展，列出下周的工作计划。")},
        }};
    return value;
}

OrderedJson WeeklyTemplate::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const WeeklyTemplateSection &section : sections)
        list.push_back(section.toJson());
    OrderedJson map = OrderedJson::object();
    map["name"] = JsonText::string(name);
    map["sections"] = std::move(list);
    return map;
}

QString WeeklyTemplate::toJsonText() const
{
    return QString::fromStdString(toJson().dump(2, ' ', false, OrderedJson::error_handler_t::replace));
}

WeeklyTemplate WeeklyTemplate::fromJson(const OrderedJson &map)
{
    WeeklyTemplate result;
    const OrderedJson *name = JsonText::member(map, "name");
    result.name = (!name || name->is_null()) ? QStringLiteral("自定义模板") : JsonText::textForm(*name);
    const OrderedJson *sections = JsonText::member(map, "sections");
    if (sections && sections->is_array()) {
        for (const OrderedJson &element : *sections) {
            // An element such as 5 is dropped without notice, so an array of 5 and one object
            // gives one section.
            if (element.is_object())
                result.sections.append(WeeklyTemplateSection::fromJson(element));
        }
    }
    return result;
}

WeeklyTemplate WeeklyTemplate::fromJsonText(const QString &text)
{
    std::string error;
    const std::optional<OrderedJson> parsed = JsonText::parseUtf8(text.toStdString(), &error);
    if (!parsed)
        throw WeeklyTemplateException(kParseFailed + parserMessage(std::runtime_error(error)));
    const OrderedJson &decoded = *parsed;
    if (!decoded.is_object())
        throw WeeklyTemplateException(kParseFailed + QStringLiteral("顶层应为对象"));
    // Checked before fromJson(), which turns a missing array into an empty list; the user would
    // otherwise be told that sections is empty rather than absent.
    const OrderedJson *sections = JsonText::member(decoded, "sections");
    if (!sections || !sections->is_array())
        throw WeeklyTemplateException(QStringLiteral("缺少 sections 数组"));
    WeeklyTemplate result = fromJson(decoded);
    // Also catches an array like [1, 2], whose elements fromJson() has all dropped.
    if (result.sections.isEmpty())
        throw WeeklyTemplateException(QStringLiteral("sections 不能为空"));
    for (const WeeklyTemplateSection &section : result.sections) {
        // Trimmed for the test only; an accepted heading keeps its spaces as typed.
        if (section.heading.trimmed().isEmpty())
            throw WeeklyTemplateException(QStringLiteral("存在空的节标题（heading）"));
    }
    return result;
}
