/*
 * Orders and filters cabinet lists, with a smart order that compares the first number found in
 * each name. firstLeadingNumber scans a name for ASCII digits or Chinese numerals and leaves the
 * latter to parseCnRun. smartNameCompare applies the result to two names, while sortCabinetFiles
 * repeats the same rule on numbers read beforehand. The sort puts red-flagged files first in every
 * mode and settles ties by id. Nothing is shared between calls except constant tables.
 */
#include "core/files/cabinet_order.h"

#include <algorithm>
#include <limits>

namespace {

// The value of a Chinese numeral 零 .. 九, or -1.
int cnDigit(QChar c)
{
    // A numeral's position in this string is its value, so the order of the characters must not
    // change.
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    return int(digits.indexOf(c));
}

const QChar kTen = QChar(0x5341);  // 十

bool isCnNumeral(QChar c)
{
    return c == kTen || cnDigit(c) >= 0;
}

// A run of 零 .. 九 and 十 read as a number: without 十 the numerals are decimal digits
// (二零二四 is 2024); with it, an empty or one-numeral head times ten plus the tail read the
// same way (十五 15, 三十二 32, 二十二十 40). Runs too long for 64 bits read as none.
std::optional<qint64> parseCnRun(QStringView run)
{
    const qsizetype ten = run.indexOf(kTen);
    if (ten < 0) {
        // Eighteen decimal digits stay below 10^18 and fit in 64 bits, so the loop needs no
        // overflow check of its own.
        if (run.isEmpty() || run.size() > 18)
            return std::nullopt;
        qint64 value = 0;
        for (QChar c : run) {
            const int digit = cnDigit(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 10 + digit;
        }
        return value;
    }
    const QStringView head = run.left(ten);
    const QStringView tail = run.mid(ten + 1);
    // A run that starts with 十 has no head and counts as one ten; a single numeral before it
    // replaces this value.
    qint64 value = 10;
    if (head.size() == 1) {
        const int digit = cnDigit(head.front());
        if (digit < 0)
            return std::nullopt;
        value = digit * 10;
    } else if (!head.isEmpty()) {
        // Two or more numerals before the first 十 are not a readable number: 一二十 gives none.
        return std::nullopt;
    }
    if (tail.isEmpty())
        return value;
    // The tail is read by the same rules and may hold another 十: 二十二十 is 20 plus the 20 of its
    // tail.
    const std::optional<qint64> rest = parseCnRun(tail);
    // Compared by subtraction, because adding first could already overflow.
    if (!rest || *rest > std::numeric_limits<qint64>::max() - value)
        return std::nullopt;
    return value + *rest;
}

int compareText(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    // Reduced to -1, 0 or 1, the same values that the other comparisons here return.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

QString nameOf(FmSortMode mode)
{
    switch (mode) {
    case FmSortMode::name:
        return QStringLiteral("name");
    case FmSortMode::date:
        return QStringLiteral("date");
    case FmSortMode::smart:
        return QStringLiteral("smart");
    }
    // A value outside the enumeration is given the name of a valid mode, so the text can still be
    // read back by fmSortModeFromName.
    return QStringLiteral("name");
}

QString nameOf(FmViewMode mode)
{
    switch (mode) {
    case FmViewMode::thumb:
        return QStringLiteral("thumb");
    case FmViewMode::basic:
        return QStringLiteral("basic");
    case FmViewMode::indexed:
        return QStringLiteral("indexed");
    }
    return QStringLiteral("basic");
}

QString labelOf(FmSortMode mode)
{
    switch (mode) {
    case FmSortMode::name:
        return QStringLiteral("名称");
    case FmSortMode::date:
        return QStringLiteral("日期");
    case FmSortMode::smart:
        return QStringLiteral("智能排序");
    }
    return QString();
}

QString labelOf(FmViewMode mode)
{
    switch (mode) {
    case FmViewMode::thumb:
        return QStringLiteral("缩略图");
    case FmViewMode::basic:
        return QStringLiteral("基本信息");
    case FmViewMode::indexed:
        return QStringLiteral("索引信息");
    }
    return QString();
}

std::optional<FmSortMode> fmSortModeFromName(const QString &name)
{
    // Searches the names that nameOf gives, so both directions stay in step. The match is exact,
    // case included, and a mode missing from EnumValues would not be found.
    for (FmSortMode mode : EnumValues<FmSortMode>::all) {
        if (nameOf(mode) == name)
            return mode;
    }
    return std::nullopt;
}

std::optional<FmViewMode> fmViewModeFromName(const QString &name)
{
    for (FmViewMode mode : EnumValues<FmViewMode>::all) {
        if (nameOf(mode) == name)
            return mode;
    }
    return std::nullopt;
}

std::optional<qint64> firstLeadingNumber(const QString &name)
{
    qsizetype i = 0;
    const qsizetype n = name.size();
    while (i < n) {
        const QChar c = name.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            qint64 value = 0;
            for (; i < n && name.at(i) >= QLatin1Char('0') && name.at(i) <= QLatin1Char('9'); ++i) {
                const int digit = name.at(i).unicode() - '0';
                // True exactly when value * 10 + digit would pass the largest 64-bit number,
                // tested before multiplying. Such a run ends the whole search with none; later
                // numbers in the name are not tried.
                if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                    return std::nullopt;
                value = value * 10 + digit;
            }
            return value;
        }
        if (isCnNumeral(c)) {
            qsizetype end = i;
            while (end < n && isCnNumeral(name.at(end)))
                ++end;
            // The whole run is taken before it is read, so 三十二 is 32 and not 3. A run that cannot
            // be read is skipped: "一二十3" goes on after 十 and gives 3.
            if (const std::optional<qint64> value = parseCnRun(QStringView(name).mid(i, end - i)))
                return value;
            i = end;
            continue;
        }
        ++i;
    }
    return std::nullopt;
}

int smartNameCompare(const QString &a, const QString &b)
{
    const std::optional<qint64> na = firstLeadingNumber(a);
    const std::optional<qint64> nb = firstLeadingNumber(b);
    // By size, "第2章" comes before "第10章", which plain text order would reverse. Equal numbers fall
    // through to the text, so "02" precedes "2".
    if (na && nb && *na != *nb)
        return *na < *nb ? -1 : 1;
    if (na && !nb)
        return -1;
    if (!na && nb)
        return 1;
    return compareText(a, b);
}

std::vector<Attachment> sortCabinetFiles(std::vector<Attachment> files, FmSortMode mode)
{
    // The smart order reads each name's number once, not once per comparison.
    std::vector<std::optional<qint64>> numbers;
    // Positions are sorted instead of the files, so that numbers[i] still belongs to files[i]
    // throughout the sort and each file is moved only once, at the end.
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        order[i] = i;
    if (mode == FmSortMode::smart) {
        numbers.reserve(files.size());
        for (const Attachment &file : files)
            numbers.push_back(firstLeadingNumber(file.name()));
    }
    const auto byMode = [&](size_t i, size_t j) {
        const Attachment &a = files[i];
        const Attachment &b = files[j];
        switch (mode) {
        case FmSortMode::name:
            return compareText(a.name(), b.name());
        case FmSortMode::date:
            // Turned round against the other modes: the later creation time gives -1 and comes
            // first.
            return b.createdAt() < a.createdAt() ? -1 : (a.createdAt() < b.createdAt() ? 1 : 0);
        case FmSortMode::smart: {
            // The rule of smartNameCompare on the stored numbers; a change there has to be made
            // here too.
            const std::optional<qint64> &na = numbers[i];
            const std::optional<qint64> &nb = numbers[j];
            if (na && nb && *na != *nb)
                return *na < *nb ? -1 : 1;
            if (na.has_value() != nb.has_value())
                return na ? -1 : 1;
            return compareText(a.name(), b.name());
        }
        }
        return 0;
    };
    // Flag, then mode, then id. With distinct ids no two files tie, so the result does not depend
    // on the input order although std::sort is not stable.
    std::sort(order.begin(), order.end(), [&](size_t i, size_t j) {
        const Attachment &a = files[i];
        const Attachment &b = files[j];
        if (a.redFlag() != b.redFlag())
            return a.redFlag();
        if (const int c = byMode(i, j))
            return c < 0;
        return a.id() < b.id();
    });
    std::vector<Attachment> sorted;
    sorted.reserve(files.size());
    // Moving starts only after sorting, since the comparison reads the files; each position occurs
    // once in the order, so no file is moved twice.
    for (size_t i : order)
        sorted.push_back(std::move(files[i]));
    return sorted;
}

std::vector<Attachment> filterFilesByName(const std::vector<Attachment> &files, const QString &query)
{
    // Only the ends are trimmed: spaces inside the query must occur in the name as well.
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return files;
    std::vector<Attachment> kept;
    for (const Attachment &file : files) {
        if (file.name().toLower().contains(needle))
            kept.push_back(file);
    }
    return kept;
}

std::vector<const FolderNode *> fmSortFolderNodesRedFirst(const std::vector<FolderNode> &nodes)
{
    // The pointers lead into the caller's vector and are valid only while it lives and is not
    // resized.
    std::vector<const FolderNode *> sorted;
    sorted.reserve(nodes.size());
    // Two passes, flagged and then unflagged, keep the given order within each part without a
    // sort.
    for (const FolderNode &node : nodes) {
        if (node.folder.redFlag())
            sorted.push_back(&node);
    }
    for (const FolderNode &node : nodes) {
        if (!node.folder.redFlag())
            sorted.push_back(&node);
    }
    return sorted;
}
