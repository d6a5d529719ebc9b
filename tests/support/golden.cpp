/*
 * Compares a produced text with a fixture from the tests folder and, on a mismatch, builds a
 * message that points at the first differing character. The result is returned rather than
 * asserted, so the caller decides whether a mismatch ends the test.
 */
#include "support/golden.h"

#include <QFile>

namespace {

QString readFixture(const QString &fixture, bool *ok)
{
    QFile file(QStringLiteral(LEDRA_TESTS_DIR "/") + fixture);
    *ok = file.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(file.readAll());
    // Only one line feed is dropped, so a fixture that ends in two still expects one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

}  // namespace

::testing::AssertionResult matchesGolden(const QString &actual, const QString &fixture)
{
    bool ok = false;
    const QString expected = readFixture(fixture, &ok);
    if (!ok)
        return ::testing::AssertionFailure() << "cannot read golden file " << fixture.toStdString();
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // If one text is the start of the other, the scan stops at the shorter length: "abc" against
    // "abcd" reports character 3.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << "text differs from " << fixture.toStdString() << " at character " << at
                                         << "\n"
                                         << "  expected: " << expected.toStdString() << "\n"
                                         << "  actual:   " << actual.toStdString() << "\n"
                                         << "  expected from there: " << expected.mid(at, 40).toStdString() << "\n"
                                         << "  actual from there:   " << actual.mid(at, 40).toStdString();
}
