/*
 * Keeps the list of document templates and fills their {{name}} placeholders. Stored text is
 * decoded into templates, with a built-in set when nothing was stored, and edited lists are
 * encoded back to text. For filling, extractDocPlaceholders() gives the names to ask for,
 * defaultDocPlaceholderValues() seeds their values, and replaceDocPlaceholders() puts the values
 * into the text. Extraction and replacement share one pattern, so a name that is asked for is also
 * one that gets filled.
 */
#include "core/rules/doc_templates.h"

#include "core/rules/template_id.h"
#include "core/rules/template_lists.h"
#include "core/platform/json_text.h"

#include <QRegularExpression>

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

DocTemplate DocTemplate::fromJson(const OrderedJson &map)
{
    // Name and category lose their outer spaces, so a name of spaces alone counts as empty when
    // decoding. The body stays as stored, because its leading ideographic spaces and line breaks
    // are layout.
    return DocTemplate{JsonText::textFormOf(map, "id"), JsonText::textFormOf(map, "name").trimmed(),
                       JsonText::textFormOf(map, "cat").trimmed(), JsonText::textFormOf(map, "body")};
}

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
    // Only an absent value gives the built-in set. A stored empty list decodes to an empty list,
    // so built-in templates the user has removed do not come back.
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
        // Tested before the id is filled in, so no id is made for an entry that is dropped.
        if (t.name.isEmpty())
            continue;
        // The new id exists only in the returned list; until that list is encoded and stored,
        // decoding the same text makes an id again.
        if (t.id.isEmpty())
            t.id = DocTemplate::newId(clock);
        templates.append(t);
    }
    return templates;
}

namespace {

const QRegularExpression &placeholderPattern()
{
    // A name is 1 to 20 characters without braces or line breaks; "{{}}" or a longer name stays in
    // the text as typed. In "{{{标题}}}" the inner pair matches and one brace remains on each side.
    static const QRegularExpression pattern(QStringLiteral("\\{\\{([^{}\\n]{1,20}?)\\}\\}"));
    return pattern;
}

const QString kSignTableName = QStringLiteral("签到表");

QString withoutTrailingBlanks(const QString &text)
{
    // Cuts the end only: trimmed() would also remove the ideographic spaces that indent a line.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

}  // namespace

QList<DocTemplate> upsertDocTemplate(const QList<DocTemplate> &templates, const DocTemplate &replacement)
{
    return TemplateLists::upsert(templates, replacement);
}

QList<DocTemplate> removeDocTemplate(const QList<DocTemplate> &templates, const QString &id)
{
    return TemplateLists::remove(templates, id);
}

std::optional<QString> validateDocTemplateName(const QString &name, const QList<DocTemplate> &existing,
                                               const std::optional<QString> &selfId)
{
    return TemplateLists::validateName(name, existing, selfId, 16);
}

std::optional<QString> validateDocTemplateBody(const QString &body)
{
    if (body.trimmed().isEmpty())
        return QStringLiteral("正文骨架不能为空（用 {{占位符}} 标注待填处）");
    return std::nullopt;
}

QStringList extractDocPlaceholders(const QString &body)
{
    QStringList names;
    for (const QRegularExpressionMatch &match : placeholderPattern().globalMatch(body)) {
        const QString name = match.captured(1).trimmed();
        // Skips names of spaces alone, the sign-in table, which is generated rather than typed,
        // and repeats. The built-in meeting notice uses 标题 twice but yields it once, followed by
        // 编号, 时间, 地点, 参会单位, 议程, 单位, 日期.
        if (!name.isEmpty() && name != kSignTableName && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString replaceDocPlaceholders(const QString &text, const DocPlaceholderValues &values)
{
    QString result;
    qsizetype from = 0;
    // One pass over the original text, so a value that itself contains "{{单位}}" is inserted as it
    // is and not filled again. In "会议时间：{{时间}}" the match spans 5 to 11: the first five characters
    // are copied, the value follows, and `from` moves to 11.
    for (const QRegularExpressionMatch &match : placeholderPattern().globalMatch(text)) {
        result += text.mid(from, match.capturedStart() - from);
        // A name without a value is replaced by nothing, so its braces vanish from the result.
        result += values.value(match.captured(1).trimmed());
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

DocPlaceholderValues defaultDocPlaceholderValues(const QStringList &names, const QString &organisation,
                                                 const QDate &today)
{
    DocPlaceholderValues values;
    for (const QString &name : names) {
        // Both start as today's date, without a time of day. Names not recognised here still get
        // an empty entry, so every name passed in has a key.
        if (name == QStringLiteral("日期") || name == QStringLiteral("时间"))
            values.insert(name, cnDocDate(today));
        else if (name == QStringLiteral("单位"))
            values.insert(name, organisation.trimmed());
        else
            values.insert(name, QString());
    }
    return values;
}

QString cnDocDate(const QDate &date)
{
    // Month and day are padded to two digits, so March 5 reads 03月05日.
    return QStringLiteral("%1年%2月%3日")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString renderDocPreview(const QString &body, const DocPlaceholderValues &values)
{
    QString preview;
    for (const QString &line : body.split(u'\n')) {
        if (line.trimmed() == QStringLiteral("{{签到表}}"))
            preview += QStringLiteral("── 签到表：序号 / 姓名 / 单位 / 备注 × 15 行（导出 Word 生成表格）──");
        else
            preview += withoutTrailingBlanks(replaceDocPlaceholders(line, values));
        // Added after the last line too, so "a\nb" gives "a\nb\n".
        preview += u'\n';
    }
    return preview;
}

QString docTemplateFileName(const QString &name, const QDate &date)
{
    QString base = name;
    for (QChar &c : base) {
        // These characters are not allowed in Windows file names, and the slashes would split the
        // path; "a/b" becomes "a_b".
        if (QStringLiteral("/\\:?*\"<>|").contains(c))
            c = u'_';
    }
    base = base.trimmed();
    // Reached by an empty or blank name only; a name of "//" has already become "__" and is kept.
    if (base.isEmpty())
        base = QStringLiteral("文档");
    // The name is joined, not passed through arg(), so a "%1" typed in it stays as typed.
    return base + u'_'
           + QStringLiteral("%1-%2-%3.docx")
                 .arg(date.year(), 4, 10, QLatin1Char('0'))
                 .arg(date.month(), 2, 10, QLatin1Char('0'))
                 .arg(date.day(), 2, 10, QLatin1Char('0'));
}
