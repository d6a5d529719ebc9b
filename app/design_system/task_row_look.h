#pragma once

#include "core/models/enums.h"
#include "design_system/app_palette.h"

#include <QList>

// The colours of the task rows (timeline card and to-do row), of the timeline's axis, today
// line and group heads, derived from a palette. The selection and done ticks keep their fixed
// colours in every accent.
struct TaskRowLook
{
    Q_GADGET
    Q_PROPERTY(QColor overdueFill MEMBER overdueFill)
    Q_PROPERTY(QColor overdueEdge MEMBER overdueEdge)
    Q_PROPERTY(QColor selectedFill MEMBER selectedFill)
    Q_PROPERTY(QColor hoverFill MEMBER hoverFill)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(QColor title MEMBER title)
    Q_PROPERTY(QColor doneTitle MEMBER doneTitle)
    Q_PROPERTY(QColor strike MEMBER strike)
    Q_PROPERTY(QColor attachment MEMBER attachment)
    Q_PROPERTY(QColor doneAttachment MEMBER doneAttachment)
    Q_PROPERTY(QColor dueDone MEMBER dueDone)
    Q_PROPERTY(QColor dueOverdue MEMBER dueOverdue)
    Q_PROPERTY(QColor dueToday MEMBER dueToday)
    Q_PROPERTY(QColor duePlain MEMBER duePlain)
    Q_PROPERTY(QColor railToday MEMBER railToday)
    Q_PROPERTY(QColor rail MEMBER rail)
    Q_PROPERTY(QColor metaEmphasis MEMBER metaEmphasis)
    Q_PROPERTY(QColor metaPlain MEMBER metaPlain)
    Q_PROPERTY(QColor checklistAllDone MEMBER checklistAllDone)
    Q_PROPERTY(QColor checklistOpen MEMBER checklistOpen)
    Q_PROPERTY(QColor checklistAllDoneFill MEMBER checklistAllDoneFill)
    Q_PROPERTY(QColor checklistOpenFill MEMBER checklistOpenFill)
    Q_PROPERTY(QColor demoFill MEMBER demoFill)
    Q_PROPERTY(QColor demoBorder MEMBER demoBorder)
    Q_PROPERTY(QColor demoText MEMBER demoText)
    Q_PROPERTY(QColor nodeTodayFill MEMBER nodeTodayFill)
    Q_PROPERTY(QColor nodeTodayRing MEMBER nodeTodayRing)
    Q_PROPERTY(QColor nodeTodaySpread MEMBER nodeTodaySpread)
    Q_PROPERTY(BoxShadow nodeTodayGlow MEMBER nodeTodayGlow)
    Q_PROPERTY(QColor nodeDone MEMBER nodeDone)
    Q_PROPERTY(QColor nodeProgressStart MEMBER nodeProgressStart)
    Q_PROPERTY(QColor nodeProgressEnd MEMBER nodeProgressEnd)
    Q_PROPERTY(BoxShadow nodeProgressGlow MEMBER nodeProgressGlow)
    Q_PROPERTY(QColor nodeOverdueFill MEMBER nodeOverdueFill)
    Q_PROPERTY(QColor nodeOverdueRing MEMBER nodeOverdueRing)
    Q_PROPERTY(QColor nodeOverdueSpread MEMBER nodeOverdueSpread)
    Q_PROPERTY(BoxShadow nodeOverdueGlow MEMBER nodeOverdueGlow)
    Q_PROPERTY(QColor tickFill MEMBER tickFill)
    Q_PROPERTY(QColor tickBorder MEMBER tickBorder)
    Q_PROPERTY(QColor selectStart MEMBER selectStart)
    Q_PROPERTY(QColor selectEnd MEMBER selectEnd)
    Q_PROPERTY(QColor doneTickStart MEMBER doneTickStart)
    Q_PROPERTY(QColor doneTickEnd MEMBER doneTickEnd)
    Q_PROPERTY(QColor footer MEMBER footer)

public:
    // Row backgrounds: an overdue row's tint and its left edge, selection and hover.
    QColor overdueFill;
    QColor overdueEdge;
    QColor selectedFill;
    QColor hoverFill;
    QColor hairline;
    // Title of an open row, of a done row, and the done row's strike-through line.
    QColor title;
    QColor doneTitle;
    QColor strike;
    QColor attachment;
    QColor doneAttachment;
    // The due badge by tone.
    QColor dueDone;
    QColor dueOverdue;
    QColor dueToday;
    QColor duePlain;
    // The date rail's text.
    QColor railToday;
    QColor rail;
    // Meta line parts with and without emphasis.
    QColor metaEmphasis;
    QColor metaPlain;
    // The checklist pill: its colour and tint when every item is done or not.
    QColor checklistAllDone;
    QColor checklistOpen;
    QColor checklistAllDoneFill;
    QColor checklistOpenFill;
    QColor demoFill;
    QColor demoBorder;
    QColor demoText;
    // Status nodes on the timeline axis.
    QColor nodeTodayFill;
    QColor nodeTodayRing;
    QColor nodeTodaySpread;
    BoxShadow nodeTodayGlow;
    QColor nodeDone;
    QColor nodeProgressStart;
    QColor nodeProgressEnd;
    BoxShadow nodeProgressGlow;
    QColor nodeOverdueFill;
    QColor nodeOverdueRing;
    QColor nodeOverdueSpread;
    BoxShadow nodeOverdueGlow;
    // The empty ring of the selection and done ticks, the selection tick's fixed blue and the
    // done tick's fixed green.
    QColor tickFill;
    QColor tickBorder;
    QColor selectStart;
    QColor selectEnd;
    QColor doneTickStart;
    QColor doneTickEnd;
    // The usage hint under a list.
    QColor footer;

    bool operator==(const TaskRowLook &) const = default;
};

// The timeline's axis and the glowing line beside today's group.
struct TimelineLook
{
    Q_GADGET
    Q_PROPERTY(QList<QColor> axisColors MEMBER axisColors)
    Q_PROPERTY(QList<qreal> axisStops MEMBER axisStops)
    Q_PROPERTY(QList<QColor> todayLineColors MEMBER todayLineColors)
    Q_PROPERTY(QList<qreal> todayLineStops MEMBER todayLineStops)
    Q_PROPERTY(BoxShadow todayLineGlow MEMBER todayLineGlow)

public:
    // The axis and today's line are drawn a piece per line of the view: these give the colour
    // at a fraction of the whole axis (0 at its top, 1 at its end) or of today's group.
    Q_INVOKABLE QColor axisColorAt(qreal fraction) const;
    Q_INVOKABLE QColor todayLineColorAt(qreal fraction) const;

    QList<QColor> axisColors;
    QList<qreal> axisStops;
    QList<QColor> todayLineColors;
    QList<qreal> todayLineStops;
    BoxShadow todayLineGlow;

    bool operator==(const TimelineLook &) const = default;
};

// The head of one timeline group: its dot, title, count pill and trailing line.
struct TimelineHeadLook
{
    Q_GADGET
    Q_PROPERTY(QColor dot MEMBER dot)
    Q_PROPERTY(QColor title MEMBER title)
    Q_PROPERTY(QColor pillFill MEMBER pillFill)
    Q_PROPERTY(QColor pillBorder MEMBER pillBorder)
    Q_PROPERTY(QColor pillText MEMBER pillText)
    Q_PROPERTY(qreal pillTextSize MEMBER pillTextSize)
    Q_PROPERTY(bool pillGlows MEMBER pillGlows)
    Q_PROPERTY(QColor pillGlowSpread MEMBER pillGlowSpread)
    Q_PROPERTY(BoxShadow pillGlow MEMBER pillGlow)
    Q_PROPERTY(QColor line MEMBER line)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight)
    Q_PROPERTY(bool lineGlows MEMBER lineGlows)
    Q_PROPERTY(BoxShadow lineGlow MEMBER lineGlow)
    Q_PROPERTY(QColor toggle MEMBER toggle)

public:
    QColor dot;
    QColor title;
    QColor pillFill;
    QColor pillBorder;
    QColor pillText;
    qreal pillTextSize = 10.5;
    bool pillGlows = false;
    // The half-pixel spread ring and the blur around the overdue pill.
    QColor pillGlowSpread;
    BoxShadow pillGlow;
    QColor line;
    qreal lineHeight = 1;
    bool lineGlows = false;
    BoxShadow lineGlow;
    // The "收起"/"展开" word and chevron of a collapsible head.
    QColor toggle;

    bool operator==(const TimelineHeadLook &) const = default;
};

TaskRowLook taskRowLook(const AppPalette &palette);
TimelineLook timelineLook(const AppPalette &palette);
TimelineHeadLook timelineHeadLook(TimelineBucket bucket, const AppPalette &palette);

Q_DECLARE_METATYPE(TaskRowLook)
Q_DECLARE_METATYPE(TimelineLook)
Q_DECLARE_METATYPE(TimelineHeadLook)
