/*
 * Turns command-line arguments into UTF-8 strings; one that cannot be converted keeps its place as
 * an empty string.
 */
#include "arguments.h"

namespace {

constexpr qsizetype kMaxUnits = 32767;

bool hasUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return true;
            // Steps over the low half of a pair, which would otherwise count as unpaired.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string toUtf8(QStringView text)
{
    // Cut before the surrogate test, so a pair split at the limit empties the whole text.
    const QStringView cut = text.left(kMaxUnits);
    if (cut.isEmpty() || hasUnpairedSurrogate(cut))
        return {};
    return cut.toUtf8().toStdString();
}

std::vector<std::string> collectArguments(const QStringList &arguments)
{
    std::vector<std::string> out;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        out.push_back(toUtf8(arguments[i]));
    return out;
}
