/*
 * Finds tasks in plain text by fixed rules, line by line. A line is taken when it holds a trigger
 * word or a date that can be read; its title is cut from the start of the line, and its category
 * comes from the first keyword found. The date helpers share one convention: a deadline is the
 * last second of its day, and a date without a year is placed by nearYear(). parseSuggestionDate()
 * applies the same convention to a deadline that stands alone.
 */
#include "core/documents/doc_task_rules.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <utility>

namespace {

// \s matches Unicode white space (the ideographic space of Chinese documents too); digits
// stay ASCII.
QRegularExpression pattern(const char16_t *text)
{
    return QRegularExpression(QString::fromUtf16(text), QRegularExpression::UseUnicodePropertiesOption);
}

enum class DateShape { yearMonthDay, monthDay, monthEnd };

struct DatePattern
{
    QRegularExpression regex;
    DateShape shape;
};

// The order matters: the forms with a year come first, since the month and day form would also
// match inside "2024年3月5日" and lose the year. The bare number form needs a word such as "前" or
// "截止" after it, so that an ordinary "3.5" is not taken for a date.
const std::array<DatePattern, 5> &datePatterns()
{
    static const std::array<DatePattern, 5> patterns{{
        {pattern(uR"(([0-9]{4})\s*年\s*([0-9]{1,2})\s*月\s*([0-9]{1,2})\s*[日号])"), DateShape::yearMonthDay},
        {pattern(uR"(([0-9]{4})\s*[-/.]\s*([0-9]{1,2})\s*[-/.]\s*([0-9]{1,2}))"), DateShape::yearMonthDay},
        {pattern(uR"(([0-9]{1,2})\s*月\s*([0-9]{1,2})\s*[日号])"), DateShape::monthDay},
        {pattern(uR"(([0-9]{1,2})\s*[-/.]\s*([0-9]{1,2})\s*(?:[日号]?\s*)?(?:前|之前|以前|截至|截止))"),
         DateShape::monthDay},
        {pattern(uR"(([0-9]{1,2})\s*月底)"), DateShape::monthEnd},
    }};
    return patterns;
}

const QStringList &triggerWords()
{
    static const QStringList words =
        QStringLiteral(
            "要求 务必 须于 请于 需于 应于 须在 需在 截止 限期 按时 按期 如期 按计划 完成 报送 上报 提交 反馈 "
            "填报 汇总 组织 召开 开展 落实 做好 整改 办理")
            .split(QLatin1Char(' '));
    return words;
}

// Keyword and category, tried in this order.
const QList<std::pair<QString, QString>> &categoryKeywords()
{
    // The order of the groups decides when several keywords fit: "采购会议" becomes 会议, not 物资. The
    // list is flattened once, on first use.
    static const QList<std::pair<QString, QString>> keywords = [] {
        const std::pair<const char16_t *, const char16_t *> groups[] = {
            {u"会议 召开 参会 列席", u"会议"}, {u"发文 收文 公文 函", u"公文"}, {u"盖章 用印 印章", u"用章"},
            {u"物资 采购 配备 发放", u"物资"}, {u"外出 出差 考察", u"外出"},
        };
        QList<std::pair<QString, QString>> out;
        for (const auto &[words, category] : groups) {
            for (const QString &word : QString::fromUtf16(words).split(QLatin1Char(' ')))
                out.append({word, QString::fromUtf16(category)});
        }
        return out;
    }();
    return keywords;
}

// At 23:59:59 local time; a day past the end of its month runs into the next month.
QDateTime endOfDate(int year, int month, int day)
{
    // Day 31 of April is 1 April plus 30 days, so 1 May. The month has to be checked by the
    // caller, as an invalid first day would give an invalid date.
    return QDateTime(QDate(year, month, 1).addDays(day - 1), QTime(23, 59, 59));
}

// The year of a month named without one: this year, unless the month lies more than nine
// months back (a January date read in November means next January).
int nearYear(int month, const QDateTime &now)
{
    const QDate today = now.date();
    // In October a January date is 9 months back and stays in this year; in November it is 10 back
    // and moves to the next. A later month gives a negative difference and stays in this year.
    return today.month() - month <= 9 ? today.year() : today.year() + 1;
}

bool validYear(int year)
{
    return year >= 2000 && year <= 2100;
}

// Checks the day against 31 for each month; endOfDate() deals with the shorter months.
bool validMonthDay(int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Looks at the first match of the pattern in the line. When its numbers are out of range the
// result is nothing, and dateOfLine() goes on to the next pattern.
std::optional<QDateTime> matchDate(const DatePattern &date, const QString &line, const QDateTime &now)
{
    const QRegularExpressionMatch match = date.regex.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const auto group = [&match](int n) { return match.captured(n).toInt(); };
    switch (date.shape) {
    case DateShape::yearMonthDay:
        if (!validYear(group(1)) || !validMonthDay(group(2), group(3)))
            return std::nullopt;
        return endOfDate(group(1), group(2), group(3));
    case DateShape::monthDay:
        if (!validMonthDay(group(1), group(2)))
            return std::nullopt;
        return endOfDate(nearYear(group(1), now), group(1), group(2));
    case DateShape::monthEnd: {
        const int month = group(1);
        if (month < 1 || month > 12)
            return std::nullopt;
        // The first of the following month less one day, which gets leap years right: for February
        // 2024 it is 1 March less a day, 29 February. In December addMonths() carries into the
        // next year.
        const QDate first(nearYear(month, now), month, 1);
        return QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59));
    }
    }
    return std::nullopt;
}

// The order of the patterns decides, not the place in the line: a date with a year wins over a
// month and day written before it.
std::optional<QDateTime> dateOfLine(const QString &line, const QDateTime &now)
{
    for (const DatePattern &date : datePatterns()) {
        if (auto found = matchDate(date, line, now))
            return found;
    }
    return std::nullopt;
}

bool hasTriggerWord(const QString &line)
{
    for (const QString &word : triggerWords()) {
        if (line.contains(word))
            return true;
    }
    return false;
}

QString categoryOfLine(const QString &line)
{
    for (const auto &[keyword, category] : categoryKeywords()) {
        if (line.contains(keyword))
            return category;
    }
    return QStringLiteral("任务");
}

// Position of the first character of the text that is one of the marks, or -1. The order of the
// marks plays no part.
qsizetype firstIndexOf(const QString &text, QStringView marks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (marks.contains(text[i]))
            return i;
    }
    return -1;
}

}  // namespace

size_t qHash(const TaskSuggestion &suggestion, size_t seed) noexcept
{
    // A missing deadline is hashed as -1. A real time with that value would merely share the hash,
    // as equality still compares the deadlines themselves.
    return qHashMulti(seed, suggestion.title, suggestion.deadline ? suggestion.deadline->toMSecsSinceEpoch() : -1,
                      suggestion.detail, suggestion.category);
}

QString withoutWhiteSpace(const QString &text)
{
    static const QRegularExpression space = pattern(uR"(\s+)");
    // Works on a copy because remove() changes the string it is called on.
    return QString(text).remove(space);
}

QString suggestionTitleFromLine(const QString &line)
{
    // Strips one leading list marker such as "（一）", "3、" or "•". The pattern is tied to the start
    // of the line, so numbering further in stays.
    static const QRegularExpression leadingMarker = pattern(
        uR"(^\s*(?:[（(][一二三四五六七八九十0-9]{1,3}[)）]|[一二三四五六七八九十]{1,3}[、.]|[0-9]{1,3}[、..]|[•·\-—*]+)\s*)");
    QString text = QString(line).remove(leadingMarker).trimmed();

    const qsizetype clause = firstIndexOf(text, u"；;。！？，,");
    // A mark in the first four characters would leave too short a title, so the colon is tried
    // instead. "报送材料，逾期不候" has its comma at 4 and gives "报送材料"; with "通知，" the comma is at 2 and
    // the cut is not made there.
    if (clause >= 4) {
        text = text.left(clause);
    } else {
        const qsizetype colon = firstIndexOf(text, u":：");
        // A colon at the very start would leave nothing, and one past 40 would be cut off below
        // anyway.
        if (colon >= 1 && colon <= 40)
            text = text.left(colon);
    }
    text = text.trimmed();
    if (text.size() > 40)
        text = text.left(40).trimmed();
    return text;
}

QList<TaskSuggestion> extractTaskSuggestionsByRules(const QString &text, const QDateTime &now)
{
    QList<TaskSuggestion> out;
    QSet<QString> seen;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return left by Windows line ends.
        const QString line = raw.trimmed();
        if (line.size() < 6)
            continue;
        const std::optional<QDateTime> date = dateOfLine(line, now);
        if (!hasTriggerWord(line) && !date)
            continue;
        // The title can be far shorter than the line, so its length is tested again after the cut.
        const QString title = suggestionTitleFromLine(line);
        if (title.size() < 3)
            continue;
        const QString key = withoutWhiteSpace(title);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The whole line becomes the detail and also decides the category, since the keyword may
        // stand in the part cut from the title.
        out.append({title, date, line, categoryOfLine(line)});
        if (out.size() >= kMaxTaskSuggestions)
            break;
    }
    return out;
}

std::optional<QDateTime> parseSuggestionDate(const QString &text, const QDateTime &now)
{
    // Both patterns are anchored at both ends: extra words around the date give nothing, unlike
    // the search within a line above.
    static const QRegularExpression full =
        pattern(uR"(^([0-9]{4})\s*[-/.年]\s*([0-9]{1,2})\s*[-/.月]\s*([0-9]{1,2})\s*[日号]?$)");
    static const QRegularExpression monthDay = pattern(uR"(^([0-9]{1,2})\s*[-/.月]\s*([0-9]{1,2})\s*[日号]?$)");
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const QRegularExpressionMatch match = full.match(trimmed); match.hasMatch()) {
        const int year = match.captured(1).toInt();
        const int month = match.captured(2).toInt();
        const int day = match.captured(3).toInt();
        // Out-of-range numbers give no deadline instead of a corrected one; a day such as 31 April
        // passes and rolls over in endOfDate().
        if (!validYear(year) || !validMonthDay(month, day))
            return std::nullopt;
        return endOfDate(year, month, day);
    }
    if (const QRegularExpressionMatch match = monthDay.match(trimmed); match.hasMatch()) {
        const int month = match.captured(1).toInt();
        const int day = match.captured(2).toInt();
        if (!validMonthDay(month, day))
            return std::nullopt;
        return endOfDate(nearYear(month, now), month, day);
    }
    return std::nullopt;
}
