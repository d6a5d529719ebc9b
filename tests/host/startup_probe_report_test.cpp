/*
 * Checks the text side of the start-up probe: a line written and read back stays equal, other
 * program output yields nothing, a window size is read strictly, and frame intervals shrink to a
 * count, a median and a worst value. The tests share no state and need no window.
 */
#include "startup_probe_report.h"

#include <gtest/gtest.h>

TEST(ProbeLineText, ReadsBackWhatTheProbePrints)
{
    const ProbeLine line{QStringLiteral("scroll done"),
                         4521,
                         81234567,
                         {{QStringLiteral("frames"), QStringLiteral("812")},
                          {QStringLiteral("median_ms"), QStringLiteral("4.10")},
                          {QStringLiteral("row"), QStringLiteral("tl-row-17")}}};
    // Equality covers the whole line, so the values must come back as the same text: "4.10" may
    // not turn into 4.1.
    EXPECT_EQ(parseProbeLine(formatProbeLine(line)), line);
    // 3040457629 is above 2147483647, so the clock must not pass through a signed 32-bit integer.
    // The empty value list must survive as well.
    EXPECT_EQ(parseProbeLine(formatProbeLine(ProbeLine{QStringLiteral("first frame"), 117, 3040457629, {}})),
              (ProbeLine{QStringLiteral("first frame"), 117, 3040457629, {}}));
}

TEST(ProbeLineText, IgnoresTheProgramsOtherOutput)
{
    // The last two "Ombrel:" texts are near misses: one lacks the clock, the other the number
    // before "ms".
    for (const char *text : {"Ombrel: window shown", "This plugin does not support setting window opacity",
                             "Ombrel: first frame 12 ms", "Ombrel: first frame ms clock_us=5", ""})
        EXPECT_EQ(parseProbeLine(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(WindowSizeText, AcceptsWidthByHeightOnly)
{
    EXPECT_EQ(parseWindowSize(u"400x860"), QSize(400, 860));
    EXPECT_EQ(parseWindowSize(u" 1280x800\n"), QSize(1280, 800));
    for (const char16_t *text :
         {u"", u"400", u"400x", u"x860", u"0x860", u"400x0", u"-400x860", u"400 x 860", u"400x860x2"})
        EXPECT_EQ(parseWindowSize(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

struct IntervalCase
{
    std::vector<double> intervals;
    FrameStats expected;
};

class FrameIntervals : public ::testing::TestWithParam<IntervalCase>
{};

TEST_P(FrameIntervals, GiveCountMedianAndWorst)
{
    const FrameStats stats = summarizeFrameIntervals(GetParam().intervals);
    EXPECT_EQ(stats.frames, GetParam().expected.frames);
    EXPECT_DOUBLE_EQ(stats.medianMs, GetParam().expected.medianMs);
    EXPECT_DOUBLE_EQ(stats.worstMs, GetParam().expected.worstMs);
}

// The intervals come unsorted. With an even count the median is the mean of the middle two: 2, 5,
// 9, 40 gives (5 + 9) / 2 = 7.
INSTANTIATE_TEST_SUITE_P(Cases, FrameIntervals,
                         ::testing::Values(IntervalCase{{}, {0, 0, 0}}, IntervalCase{{7.5}, {1, 7.5, 7.5}},
                                           IntervalCase{{30, 4, 6}, {3, 6, 30}},
                                           IntervalCase{{9, 2, 40, 5}, {4, 7, 40}}));
