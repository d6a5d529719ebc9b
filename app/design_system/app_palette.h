#pragma once

#include "design_system/app_accent.h"

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QString>

// A colour at a given opacity: the colour with its alpha replaced.
QColor withOpacity(const QColor &color, qreal opacity);

// A pair of colours: text or icon colour (`fg`) on the tint behind it (`bg`).
struct SemStyle
{
    Q_GADGET
    Q_PROPERTY(QColor fg MEMBER fg)
    Q_PROPERTY(QColor bg MEMBER bg)

public:
    QColor fg;
    QColor bg;

    bool operator==(const SemStyle &) const = default;
};

// One box shadow (spread 0, normal blur style). Every shadow of the palette is a single one.
struct BoxShadow
{
    Q_GADGET
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal offsetX MEMBER offsetX)
    Q_PROPERTY(qreal offsetY MEMBER offsetY)
    Q_PROPERTY(qreal blur MEMBER blur)

public:
    QColor color;
    qreal offsetX = 0;
    qreal offsetY = 0;
    qreal blur = 0;

    bool operator==(const BoxShadow &) const = default;
};

// The diagonal three-colour gradient behind every page. `begin` and `end` are alignments:
// (-1, -1) is the top-left corner, (1, 1) the bottom-right; the gradient clamps at the ends.
struct PageGradient
{
    Q_GADGET
    Q_PROPERTY(QColor first MEMBER first)
    Q_PROPERTY(QColor middle MEMBER middle)
    Q_PROPERTY(QColor last MEMBER last)
    Q_PROPERTY(qreal middleStop MEMBER middleStop)
    Q_PROPERTY(QPointF begin MEMBER begin)
    Q_PROPERTY(QPointF end MEMBER end)

public:
    QColor first;
    QColor middle;
    QColor last;
    qreal middleStop = 0.46;
    QPointF begin{-0.374, -0.927};
    QPointF end{0.374, 0.927};

    bool operator==(const PageGradient &) const = default;
};

// The colour set of one theme. Two constant palettes exist, light() and dark(); every other
// palette is one of them recoloured by withAccent().
struct AppPalette
{
    Q_GADGET
    Q_PROPERTY(bool isDark READ isDark)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor success MEMBER success)
    Q_PROPERTY(QColor danger MEMBER danger)
    Q_PROPERTY(QColor warning MEMBER warning)
    Q_PROPERTY(QColor muted MEMBER muted)
    Q_PROPERTY(QColor ink MEMBER ink)
    Q_PROPERTY(QColor inkSecondary MEMBER inkSecondary)
    Q_PROPERTY(QColor inkTertiary MEMBER inkTertiary)
    Q_PROPERTY(PageGradient pageGradient MEMBER pageGradient)
    Q_PROPERTY(QColor glass1Fill MEMBER glass1Fill)
    Q_PROPERTY(QColor glass1Border MEMBER glass1Border)
    Q_PROPERTY(qreal glassSaturation MEMBER glassSaturation)
    Q_PROPERTY(QColor glass2Fill MEMBER glass2Fill)
    Q_PROPERTY(QColor glass2Border MEMBER glass2Border)
    Q_PROPERTY(QColor glass3Fill MEMBER glass3Fill)
    Q_PROPERTY(QColor glass3Border MEMBER glass3Border)
    Q_PROPERTY(QColor controlFill MEMBER controlFill)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(BoxShadow shadowRaised MEMBER shadowRaised)
    Q_PROPERTY(BoxShadow shadowSoft MEMBER shadowSoft)
    Q_PROPERTY(QColor seal MEMBER seal)
    Q_PROPERTY(QColor sealDeep MEMBER sealDeep)
    Q_PROPERTY(BoxShadow sealShadow MEMBER sealShadow)
    Q_PROPERTY(qreal axisStrength MEMBER axisStrength)
    Q_PROPERTY(SemStyle semSuccess MEMBER semSuccess)
    Q_PROPERTY(SemStyle semDanger MEMBER semDanger)
    Q_PROPERTY(SemStyle semWarning MEMBER semWarning)
    Q_PROPERTY(SemStyle semNeutral MEMBER semNeutral)
    Q_PROPERTY(SemStyle semDangerSoft MEMBER semDangerSoft)
    Q_PROPERTY(SemStyle semWarningSoft MEMBER semWarningSoft)
    Q_PROPERTY(SemStyle semMuted MEMBER semMuted)
    Q_PROPERTY(QColor haloPrimary MEMBER haloPrimary)
    Q_PROPERTY(QColor haloWarm MEMBER haloWarm)
    Q_PROPERTY(QColor faintFill MEMBER faintFill)
    Q_PROPERTY(QColor connectorLine MEMBER connectorLine)
    Q_PROPERTY(QColor accentGradientStart MEMBER accentGradientStart)
    Q_PROPERTY(QColor accentGradientEnd MEMBER accentGradientEnd)
    Q_PROPERTY(BoxShadow accentGlow MEMBER accentGlow)

public:
    enum class Brightness { light, dark };

    static const AppPalette &light();
    static const AppPalette &dark();
    // light() or dark().
    static const AppPalette &of(Brightness brightness);

    // This palette recoloured for an accent; `blue` gives the palette unchanged.
    AppPalette withAccent(AppAccent accent) const;
    bool isDark() const { return brightness == Brightness::dark; }
    // The colour of a menu entry's tone ("green", "orange", "red"; any other is the primary).
    QColor toneColor(const QString &tone) const;

    bool operator==(const AppPalette &) const = default;

    Brightness brightness = Brightness::light;
    QColor primary;
    QColor success;
    QColor danger;
    QColor warning;
    QColor muted;
    QColor ink;
    QColor inkSecondary;
    QColor inkTertiary;
    PageGradient pageGradient;
    QColor glass1Fill;
    QColor glass1Border;
    qreal glassSaturation = 1;
    QColor glass2Fill;
    QColor glass2Border;
    QColor glass3Fill;
    QColor glass3Border;
    QColor controlFill;
    QColor hairline;
    BoxShadow shadowRaised;
    BoxShadow shadowSoft;
    QColor seal;
    QColor sealDeep;
    BoxShadow sealShadow;
    qreal axisStrength = 1;
    SemStyle semSuccess;
    SemStyle semDanger;
    SemStyle semWarning;
    SemStyle semNeutral;
    SemStyle semDangerSoft;
    SemStyle semWarningSoft;
    SemStyle semMuted;
    QColor haloPrimary;
    QColor haloWarm;
    QColor faintFill;
    QColor connectorLine;
    QColor accentGradientStart;
    QColor accentGradientEnd;
    BoxShadow accentGlow;
};

Q_DECLARE_METATYPE(SemStyle)
Q_DECLARE_METATYPE(BoxShadow)
Q_DECLARE_METATYPE(PageGradient)
Q_DECLARE_METATYPE(AppPalette)
