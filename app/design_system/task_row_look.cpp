/*
 * Maps a palette to the colours of task rows, the timeline axis and the group heads. The three
 * builder functions fill a look struct and return it by value, so a look does not follow later
 * palette changes and has to be built again. Most colours are palette entries at a given opacity,
 * often with one value for dark and another for light; literals appear where a colour must not
 * follow the accent or needs its own dark shade. TimelineLook later answers colour queries from
 * the lists stored in it.
 */
#include "design_system/task_row_look.h"

#include "design_system/gradient_colors.h"

namespace {

// The colour moved the fraction `t` of the way towards white.
QColor towardsWhite(const QColor &color, qreal t)
{
    // Adds the fraction `t` of the distance to 255: a channel of 100 with t = 0.35 gives 154.25,
    // rounded to 154. `t` has to stay within 0 to 1, since QColor turns invalid when a channel
    // leaves 0 to 255. Alpha is passed through unchanged.
    const auto mix = [t](int channel) { return qRound(channel + (255 - channel) * t); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()), color.alpha());
}

// A shadow without offset, so that it surrounds its shape evenly.
BoxShadow glow(const QColor &color, qreal blur)
{
    return {color, 0, 0, blur};
}

}  // namespace

TaskRowLook taskRowLook(const AppPalette &p)
{
    const bool dark = p.isDark();
    TaskRowLook look;
    // The row fills are translucent, so the surface below still shows through them.
    look.overdueFill = withOpacity(p.danger, dark ? 0.08 : 0.10);
    look.overdueEdge = p.danger;
    look.selectedFill = withOpacity(p.primary, 0.08);
    look.hoverFill = withOpacity(p.primary, 0.05);
    look.hairline = p.hairline;
    look.title = p.ink;
    look.doneTitle = withOpacity(p.ink, dark ? 0.50 : 0.62);
    look.strike = withOpacity(p.muted, 0.50);
    look.attachment = p.inkSecondary;
    look.doneAttachment = withOpacity(p.inkTertiary, 0.70);
    look.dueDone = p.inkTertiary;
    look.dueOverdue = p.semDanger.fg;
    look.dueToday = p.primary;
    look.duePlain = p.inkSecondary;
    look.railToday = p.primary;
    look.rail = p.inkSecondary;
    look.metaEmphasis = p.inkSecondary;
    look.metaPlain = p.inkTertiary;
    look.checklistAllDone = p.success;
    look.checklistOpen = p.primary;
    look.checklistAllDoneFill = withOpacity(p.success, 0.10);
    look.checklistOpenFill = withOpacity(p.primary, 0.10);
    look.demoFill = withOpacity(p.inkTertiary, 0.08);
    look.demoBorder = withOpacity(p.inkTertiary, 0.25);
    look.demoText = p.inkTertiary;
    // Dark themes get a near-black centre in place of white, here and for the overdue node, so the
    // ring carries the colour.
    look.nodeTodayFill = dark ? QColor::fromRgba(0xFF0E1620) : QColor(Qt::white);
    look.nodeTodayRing = p.primary;
    look.nodeTodaySpread = withOpacity(p.primary, dark ? 0.20 : 0.18);
    look.nodeTodayGlow = glow(withOpacity(p.primary, dark ? 0.45 : 0.35), 6);
    look.nodeDone = p.muted;
    look.nodeProgressStart = p.success;
    // Derived from the start colour, so both ends of the gradient change together with the
    // palette.
    look.nodeProgressEnd = towardsWhite(p.success, 0.35);
    look.nodeProgressGlow = glow(withOpacity(p.success, dark ? 0.45 : 0.50), 6);
    look.nodeOverdueFill = dark ? QColor::fromRgba(0xFF1A0E0C) : QColor(Qt::white);
    look.nodeOverdueRing = p.danger;
    look.nodeOverdueSpread = withOpacity(p.danger, dark ? 0.22 : 0.18);
    look.nodeOverdueGlow = glow(withOpacity(p.danger, dark ? 0.45 : 0.35), 6);
    look.tickFill = dark ? QColor::fromRgba(0x14FFFFFF) : QColor(Qt::white);
    look.tickBorder = dark ? QColor::fromRgba(0xFF8B8BA3) : QColor::fromRgba(0xFF6B6B85);
    look.selectStart = QColor::fromRgba(0xFF2E9BFF);
    look.selectEnd = QColor::fromRgba(0xFF0A6BFF);
    look.doneTickStart = QColor::fromRgba(0xFF34C759);
    look.doneTickEnd = QColor::fromRgba(0xFF248A3D);
    look.footer = p.inkTertiary;
    return look;
}

TimelineLook timelineLook(const AppPalette &p)
{
    // Scales the opacities of the axis only: a strength of 0.5 turns 0.50 into 0.25. Today's line
    // and its glow ignore it.
    const qreal k = p.axisStrength;
    TimelineLook look;
    // Colours and stops pair up by index, so both lists must keep the same length. The accent
    // fades from the top down to 0.55, gives way to a faint ink at 0.8, and the same ink reaches
    // zero opacity at the end.
    look.axisColors = {withOpacity(p.primary, 0.50 * k), withOpacity(p.primary, 0.38 * k), withOpacity(p.ink, 0.12 * k),
                       withOpacity(p.ink, 0)};
    look.axisStops = {0.0, 0.55, 0.8, 1.0};
    // Nearly opaque between 0.16 and 0.84 and fading out towards both ends: on a group 200 high,
    // each fade takes 32.
    look.todayLineColors = {withOpacity(p.primary, 0), withOpacity(p.primary, 0.95), withOpacity(p.primary, 0.95),
                            withOpacity(p.primary, 0)};
    look.todayLineStops = {0.0, 0.16, 0.84, 1.0};
    look.todayLineGlow = glow(withOpacity(p.primary, p.isDark() ? 0.35 : 0.40), 6);
    return look;
}

QColor TimelineLook::axisColorAt(qreal fraction) const
{
    return gradientColorAt(axisColors, axisStops, fraction);
}

QColor TimelineLook::todayLineColorAt(qreal fraction) const
{
    return gradientColorAt(todayLineColors, todayLineStops, fraction);
}

// Sets for each bucket only what differs from the struct's defaults: text size 10.5, line height 1
// and no glows. Pill and title mostly use the semantic foregrounds, while dots and tints use the
// plain accent, danger and success colours.
TimelineHeadLook timelineHeadLook(TimelineBucket bucket, const AppPalette &p)
{
    const bool dark = p.isDark();
    TimelineHeadLook look;
    look.toggle = p.inkTertiary;
    // The pill's border: the pair's foreground, faded.
    const auto pairBorder = [dark](const QColor &fg) { return withOpacity(fg, dark ? 0.32 : 0.35); };
    // There is no default case: a bucket without one of its own would keep invalid colours for
    // everything but the toggle. A new bucket therefore needs a case here.
    switch (bucket) {
    case TimelineBucket::overdue:
        look.dot = p.danger;
        look.title = p.semDanger.fg;
        look.pillFill = p.danger;
        look.pillBorder = pairBorder(p.semDanger.fg);
        look.pillText = Qt::white;
        look.pillTextSize = 11.5;
        // This flag goes together with the two glow values below. The other buckets leave them at
        // their defaults, so whoever draws the pill should check it first.
        look.pillGlows = true;
        look.pillGlowSpread = withOpacity(p.danger, dark ? 0.45 : 0.38);
        look.pillGlow = glow(withOpacity(p.danger, dark ? 0.45 : 0.38), 7);
        look.line = withOpacity(p.danger, dark ? 0.32 : 0.45);
        break;
    case TimelineBucket::today:
        look.dot = p.primary;
        look.title = p.primary;
        look.pillFill = withOpacity(p.primary, dark ? 0.14 : 0.12);
        look.pillBorder = pairBorder(p.primary);
        look.pillText = p.primary;
        look.line = p.primary;
        // Twice the default height, and the only head whose line glows.
        look.lineHeight = 2;
        look.lineGlows = true;
        look.lineGlow = glow(withOpacity(p.primary, 0.40), 6);
        break;
    case TimelineBucket::later:
        look.dot = p.success;
        look.title = p.semSuccess.fg;
        look.pillFill = withOpacity(p.success, dark ? 0.13 : 0.10);
        look.pillBorder = pairBorder(p.semSuccess.fg);
        look.pillText = p.semSuccess.fg;
        look.line = withOpacity(p.success, dark ? 0.32 : 0.35);
        break;
    case TimelineBucket::done:
        look.dot = p.muted;
        look.title = p.inkSecondary;
        look.pillFill = p.semNeutral.bg;
        // Takes the fill's own colour and not pairBorder's faded foreground, so this pill shows no
        // contrasting outline.
        look.pillBorder = p.semNeutral.bg;
        look.pillText = p.inkSecondary;
        look.line = p.semNeutral.bg;
        break;
    }
    return look;
}
