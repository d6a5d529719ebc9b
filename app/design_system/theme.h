#pragma once

#include "app_export.h"
#include "design_system/category_style.h"
#include "design_system/paint_image.h"
#include "design_system/surface_tokens.h"
#include "design_system/task_row_look.h"
#include "design_system/theme_data.h"

#include <QVariantMap>
#include <QFont>
#include <QMatrix4x4>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QQuickItem;

// The design system as QML sees it: the `Theme` singleton of the Ledra module, one per
// engine. It holds the mode (light or dark) and the accent, and gives the palette, the text
// styles and every other token of the current theme; `themeChanged` tells every binding to
// read them again. QML writes `Theme.palette.primary`, `Theme.glassLevels[GlassLevel.G2].fill`;
// C++ reaches the same object with Theme::of(engine). Tokens that change with the theme are
// properties, so that bindings follow them; invokables give only what never changes.
class LEDRA_APP_EXPORT Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY modeChanged)
    Q_PROPERTY(QString accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(AppPalette palette READ palette NOTIFY themeChanged)
    Q_PROPERTY(ColorScheme colorScheme READ colorScheme NOTIFY themeChanged)
    Q_PROPERTY(TextTheme textTheme READ textTheme NOTIFY themeChanged)
    Q_PROPERTY(ToastCardStyle toastCard READ toastCard NOTIFY themeChanged)
    Q_PROPERTY(QColor todoPageTint READ todoPageTint NOTIFY themeChanged)
    Q_PROPERTY(QVariantList glassLevels READ glassLevels NOTIFY themeChanged)
    Q_PROPERTY(QVariantList dueTones READ dueTones NOTIFY themeChanged)
    Q_PROPERTY(TaskRowLook taskRow READ taskRow NOTIFY themeChanged)
    Q_PROPERTY(TimelineLook timeline READ timeline NOTIFY themeChanged)
    Q_PROPERTY(QVariantMap timelineHeads READ timelineHeads NOTIFY themeChanged)
    Q_PROPERTY(QStringList accentNames READ accentNames CONSTANT)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies CONSTANT)
    Q_PROPERTY(bool rendererCanBlur READ rendererCanBlur CONSTANT)
    Q_PROPERTY(int shortMillis READ shortMillis CONSTANT)
    Q_PROPERTY(int mediumMillis READ mediumMillis CONSTANT)
    Q_PROPERTY(QVariantList motionCurve READ motionCurve CONSTANT)
    Q_PROPERTY(QVariantList motionCurveReversed READ motionCurveReversed CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr);

    // The engine's Theme singleton (made on first use).
    static Theme *of(QQmlEngine *engine);
    // Makes the theme's font families the application's default font, and has windows draw
    // text from the font's own hinted glyphs. Call before the first text item is made.
    static void applyApplicationFont();

    bool dark() const { return m_brightness == AppPalette::Brightness::dark; }
    void setDark(bool dark);
    // The accent's name ("blue", "seal", "cyan", "purple", "green"); an unknown name sets blue.
    QString accent() const { return nameOf(m_accent); }
    void setAccent(const QString &name);
    AppAccent accentValue() const { return m_accent; }
    void setAccentValue(AppAccent accent);
    // Sets the mode and the accent together. When `announce` is set and either changes,
    // aboutToChange comes first, while every token still has its old value.
    void setLook(bool dark, AppAccent accent, bool announce);

    const ThemeData &data() const { return m_data; }
    AppPalette palette() const { return m_data.palette; }
    ColorScheme colorScheme() const { return m_data.colorScheme; }
    TextTheme textTheme() const { return m_data.textTheme; }
    ToastCardStyle toastCard() const { return toastCardStyle(m_data.palette); }
    QColor todoPageTint() const { return ::todoPageTint(m_data.palette); }
    QStringList accentNames() const;
    QStringList fontFamilies() const { return textFontFamilies(); }
    // False where the scene graph draws in software: no blur and no shader effects there.
    static bool rendererCanBlur();
    // Durations of short animations: collapses, exits and size changes; entries, surfaces
    // and the theme switch.
    int shortMillis() const { return 150; }
    int mediumMillis() const { return 200; }
    // The motion curve Cubic(0.22, 0.9, 0.32, 1.0) in the form of Easing.BezierSpline.
    QVariantList motionCurve() const;
    // The same curve run backwards (a value going from 1 to 0 traces the curve in reverse):
    // its control points mirrored through the centre.
    QVariantList motionCurveReversed() const;

    // The looks of the glass levels, indexed by GlassLevel: Theme.glassLevels[GlassLevel.G2].
    QVariantList glassLevels() const;
    // The badge colours of the due tones, indexed by FmDueTone.
    QVariantList dueTones() const;
    // The colours of the task rows and of the timeline; made once per theme, since every
    // row reads them.
    const TaskRowLook &taskRow() const { return m_taskRow; }
    const TimelineLook &timeline() const { return m_timeline; }
    // The group heads' looks by bucket name: Theme.timelineHeads["overdue"].
    const QVariantMap &timelineHeads() const { return m_timelineHeads; }
    GlassStyle glass(GlassLevel level) const { return glassStyle(level, m_data.palette); }
    // Whether a glass surface of that level blurs: `blur` when it is a bool, else only g1.
    Q_INVOKABLE bool glassBlurs(int level, const QVariant &blur) const;
    Q_INVOKABLE BrandMarkMetrics brandMark(int size) const;
    // Where AppPageBackground puts its halos on a page of that size (pageHaloPrimaryRect).
    Q_INVOKABLE QRectF pageHaloPrimary(qreal width, qreal height) const { return pageHaloPrimaryRect({width, height}); }
    Q_INVOKABLE QRectF pageHaloWarm(qreal width, qreal height) const { return pageHaloWarmRect({width, height}); }
    Q_INVOKABLE QColor brandGradientStart() const { return brandMarkGradientStart(); }
    Q_INVOKABLE QColor brandGradientEnd() const { return brandMarkGradientEnd(); }
    Q_INVOKABLE QString brandGlyph() const { return brandMarkGlyph(); }
    Q_INVOKABLE QColor brandGlyphColor() const { return Qt::white; }
    // The colour at the opacity (0 to 1): "primary at 12 %" is withOpacity(primary, 0.12).
    Q_INVOKABLE QColor withOpacity(const QColor &color, qreal opacity) const { return ::withOpacity(color, opacity); }
    // One box shadow, for shadows that are not palette tokens (sizes that follow the item).
    Q_INVOKABLE BoxShadow boxShadow(const QColor &color, qreal offsetX, qreal offsetY, qreal blur) const
    {
        return {color, offsetX, offsetY, blur};
    }
    // The first user-perceived character of the text (an emoji or a letter with its marks
    // stays whole); empty for an empty text.
    Q_INVOKABLE QString firstCharacter(const QString &text) const;
    // The theme's text font; `letterSpacing` in pixels.
    Q_INVOKABLE QFont textFont(qreal pixelSize, int weight, qreal letterSpacing = 0) const;
    // The theme's font for numbers (counts, badges, dates, times): its digits are all one
    // width, so that columns of figures line up and a changing count does not move its
    // neighbours. Qt 6.4 cannot ask a font for its tabular figures, so this is the text font
    // where its plain digits are already all one width, else a family whose digits are,
    // ahead of the text font's families (see figureFontFamilies).
    Q_INVOKABLE QFont figureFont(qreal pixelSize, int weight, qreal letterSpacing = 0) const;
    // The saturation colour matrix of the frosted surfaces (saturateMatrix) in the form of a
    // shader's mat4: red, green, blue and alpha in, rows out. It has no offsets.
    Q_INVOKABLE QMatrix4x4 saturationMatrix(qreal saturation) const;
    // The font of the named Material icons and the text that draws an icon in it.
    Q_INVOKABLE QFont iconFont(qreal pixelSize) const;
    Q_INVOKABLE QString iconGlyph(const QString &name) const;
    Q_INVOKABLE CategoryStyle category(const QString &name) const { return CategoryStyle::of(name); }
    Q_INVOKABLE QColor fileTypeColor(const QString &extension) const;
    Q_INVOKABLE QString accentLabel(const QString &name) const;
    Q_INVOKABLE QColor accentGradientStart(const QString &name) const;
    Q_INVOKABLE QColor accentGradientEnd(const QString &name) const;

    // The shared image that draws `shadow` around a box of that size (see ShadowImage).
    Q_INVOKABLE ShadowImage shadowImage(const BoxShadow &shadow, qreal radius, qreal width, qreal height,
                                        bool openTop = false, bool openBottom = false) const;
    // The shared image of a disc of that size filled from `from` at `begin` to `to` at
    // `end` (alignments of the disc's square).
    Q_INVOKABLE QUrl gradientDiscImage(const QColor &from, const QColor &to, QPointF begin, QPointF end,
                                       qreal size) const;
    // The same for a box of that size with rounded corners.
    Q_INVOKABLE QUrl gradientBoxImage(const QColor &from, const QColor &to, QPointF begin, QPointF end, qreal width,
                                      qreal height, qreal radius) const;

    // The shared image of the soft shadow of `text` in `font` (see textShadowImage); lay it
    // centred on the text's box, moved by the shadow's offset, at half its pixel size.
    Q_INVOKABLE QUrl textShadowImage(const QString &text, const QFont &font, const BoxShadow &shadow) const
    {
        return ::textShadowImage(text, font, shadow);
    }

    // The bound a picture viewer of that box, zoomed so far, reads its picture within, in its
    // own pixels (shownPictureBound): FittedPicture's sourceSize.
    Q_INVOKABLE QSize shownPictureBound(qreal width, qreal height, qreal zoom, qreal devicePixelRatio) const;
    // Whether reading the picture within `bound` shows more than the copy read within
    // `readBound`, which came out `read` large (pictureShowsMoreWithin).
    Q_INVOKABLE bool pictureShowsMoreWithin(QSize bound, QSize readBound, QSizeF read) const;

    // True when an AppPageBackgroundScope stands above the item: an enclosing shell already
    // paints the page background.
    Q_INVOKABLE bool pageBackgroundProvidedAbove(QQuickItem *item) const;
    // The painted page background nearest behind the item, which blurred glass shows
    // through; null when there is none.
    Q_INVOKABLE QQuickItem *backdropBehind(QQuickItem *item) const;

signals:
    // Emitted just before an announced change of the mode or the accent (see setLook): the
    // root keeps a picture of the old colours here and fades it out over mediumMillis.
    void aboutToChange();
    void modeChanged();
    void accentChanged();
    // Emitted after the mode or the accent changed: every token may have a new value.
    void themeChanged();

private:
    void rebuild();
    // The shared images' provider is given to the theme's engine on first use.
    void providePaintImages() const;

    AppPalette::Brightness m_brightness = AppPalette::Brightness::light;
    AppAccent m_accent = AppAccent::blue;
    ThemeData m_data;
    TaskRowLook m_taskRow;
    TimelineLook m_timeline;
    QVariantMap m_timelineHeads;
    mutable bool m_paintImagesProvided = false;
};
