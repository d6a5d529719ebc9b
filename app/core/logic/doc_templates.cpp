/*
 * Reads, writes and seeds the list of document templates held as JSON text in one settings row.
 * docTemplatesOfRow is the entry point for a stored value: it picks the built-ins or passes the
 * text to decodeDocTemplates, which turns each entry into a template with fromJson and then
 * filters it or completes its id. encodeDocTemplates is the way back and drops no entry itself.
 */
#include "core/logic/doc_templates.h"

#include "core/logic/template_id.h"
#include "core/platform/json_text.h"

QString DocTemplate::newId(const Clock &clock)
{
    return newTemplateId(QStringLiteral("dt"), clock);
}

DocTemplate DocTemplate::copyWith(const QString &newId) const
{
    DocTemplate copy = *this;
    copy.id = newId;
    return copy;
}

OrderedJson DocTemplate::toJson() const
{
    OrderedJson map = OrderedJson::object();
    map["id"] = JsonText::string(id);
    map["name"] = JsonText::string(name);
    map["cat"] = JsonText::string(cat);
    map["body"] = JsonText::string(body);
    return map;
}

// Rejects nothing: a missing id or name comes back empty, and decodeDocTemplates decides what to
// do about it. The body is left untrimmed, as trimming would strip an indentation at its start.
DocTemplate DocTemplate::fromJson(const OrderedJson &map)
{
    return DocTemplate{JsonText::textFormOf(map, "id"), JsonText::textFormOf(map, "name").trimmed(),
                       JsonText::textFormOf(map, "cat").trimmed(), JsonText::textFormOf(map, "body")};
}

// The list is built on the first call and the same object is returned from then on.
const QList<DocTemplate> &builtinDocTemplates()
{
    // The indented lines of the meeting notice begin with two ideographic spaces (U+3000).
    static const QList<DocTemplate> templates{
        {QStringLiteral("builtin-red-doc"), QStringLiteral("红头文件"), QStringLiteral("红头文件"),
         QStringLiteral("{{标题}}\n{{编号}}\n{{内容}}\n{{单位}}\n{{日期}}")},
        {QStringLiteral("builtin-meeting-notice"), QStringLiteral("会议通知"), QStringLiteral("通知"),
         QStringLiteral("{{标题}}\n{{编号}}\n各科室、各单位：\n\u3000\u3000现将{{标题}}有关事项通知如下：\n"
                        "一、会议时间\n{{时间}}\n二、会议地点\n{{地点}}\n三、参会范围\n{{参会单位}}\n"
                        "四、会议议程\n{{议程}}\n\u3000\u3000特此通知。\n{{单位}}\n{{日期}}")},
        {QStringLiteral("builtin-sign-sheet"), QStringLiteral("签到表"), QStringLiteral("会议"),
         QStringLiteral("{{标题}}\n会议时间：{{时间}}\n会议地点：{{地点}}\n组织单位：{{单位}}\n{{签到表}}")},
        {QStringLiteral("builtin-work-points"), QStringLiteral("工作要点"), QStringLiteral("要点"),
         QStringLiteral("{{标题}}\n一、总体要求\n{{内容}}\n二、重点任务\n{{要点}}\n{{单位}}\n{{日期}}")},
    };
    return templates;
}

QString encodeDocTemplates(const QList<DocTemplate> &templates)
{
    OrderedJson items = OrderedJson::array();
    for (const DocTemplate &t : templates)
        items.push_back(t.toJson());
    return JsonText::dumpItemsDocument(1, std::move(items));
}

QList<DocTemplate> docTemplatesOfRow(const std::optional<QString> &value, const Clock &clock)
{
    return value ? decodeDocTemplates(*value, clock) : builtinDocTemplates();
}

QList<DocTemplate> decodeDocTemplates(const QString &text, const Clock &clock)
{
    QList<DocTemplate> templates;
    const auto items = JsonText::itemsOf(text);
    if (!items)
        return templates;
    for (const OrderedJson &item : *items) {
        if (!item.is_object())
            continue;
        DocTemplate t = DocTemplate::fromJson(item);
        // fromJson has already trimmed the name, so a name of blanks is dropped here too.
        if (t.name.isEmpty())
            continue;
        // The fresh id exists only in the returned list; until that list is encoded and stored,
        // each decoding gives the entry another id.
        if (t.id.isEmpty())
            t.id = DocTemplate::newId(clock);
        templates.append(t);
    }
    return templates;
}
