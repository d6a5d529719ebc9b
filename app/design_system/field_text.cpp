#include "design_system/field_text.h"

#include <algorithm>

namespace {

bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        return false;
    }
}

}  // namespace

bool FieldText::isOneLine(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), breaksLine);
}

QString FieldText::oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!breaksLine(c)) {
            out.append(c);
            continue;
        }
        out.append(QLatin1Char(' '));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    return out;
}

QValidator::State OneLineValidator::validate(QString &input, int &position) const
{
    if (!FieldText::isOneLine(input)) {
        // The caret stays after what was before it.
        position = int(FieldText::oneLine(input.left(position)).size());
        input = FieldText::oneLine(input);
    }
    return Acceptable;
}
