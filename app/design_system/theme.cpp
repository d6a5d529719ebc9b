/*
 * Keeps the current mode and accent, derives the theme's tokens from them, and answers QML's
 * requests for fonts, shared images, icon texts and page backdrops. The constructor registers the
 * icon font and builds the first set of tokens. Later changes run through setDark and
 * setAccentValue, which store the new value, call rebuild and only then emit their signals, so
 * that a handler reads the new tokens. Enum values arrive from QML as plain ints and are checked
 * by enumAt before use.
 */
#include "design_system/theme.h"

#include "core/attachments/picture_decode.h"
#include "design_system/fm_tokens.h"
#include "design_system/module_singleton.h"
#include "design_system/page_backdrop.h"
#include "design_system/paint_image_provider.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QResource>
#include <QTextBoundaryFinder>

namespace {

const QString kIconFontFile = QStringLiteral(":/qt/qml/Ledra/design_system/fonts/MaterialIcons-Regular.ttf");
// Fonts are looked up by family name, not by file, so this has to be the name stored inside the
// font file above.
const QString kIconFontFamily = QStringLiteral("Material Icons");

// Registered from the library's own stored copy of the file (it is stored uncompressed), not
// from a copy read into memory: the font database then holds no second copy of it, and the
// pages of the file read are only those its tables and the drawn icons need.
int addIconFont()
{
    const QResource resource(kIconFontFile);
    // The raw bytes are a usable font only when the resource is stored uncompressed; otherwise
    // data() would point at packed bytes.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
        // fromRawData makes no copy, so the resource has to stay registered for as long as the
        // font is in use.
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    }
    // Reached when the resource is missing, compressed or empty: Qt then opens the path itself. A
    // failure gives -1, which loadIconFont tests for.
    return QFontDatabase::addApplicationFont(kIconFontFile);
}

void loadIconFont()
{
    // The static makes the registration happen once per process, however many engines make a
    // Theme; its outcome is kept for the later ones.
    static const bool loaded = addIconFont() >= 0;
    if (!loaded)
        qWarning("The icon font %s could not be loaded.", qPrintable(kIconFontFile));
}

QFont fontOf(const QStringList &families, qreal pixelSize, int weight)
{
    QFont font;
    font.setFamilies(families);
    // setPixelSize takes whole pixels and refuses zero or less, so 14.5 becomes 15 and 0.3 becomes
    // 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    return font;
}

// Turns an int from QML into an enum value, giving `fallback` when it is negative or beyond
// `last`. Works only for enums whose values run from 0 to `last` without gaps.
template<class E>
E enumAt(int value, E fallback, E last)
{
    if (value < 0 || value > static_cast<int>(last))
        return fallback;
    return static_cast<E>(value);
}

}  // namespace

Theme::Theme(QObject *parent) : QObject(parent)
{
    loadIconFont();
    rebuild();
}

Theme *Theme::of(QQmlEngine *engine)
{
    return ledraSingleton<Theme>(engine, "Theme");
}

void Theme::applyApplicationFont()
{
    // Starts from the present application font so that its size and weight stay; only the families
    // are replaced.
    QFont font = QGuiApplication::font();
    font.setFamilies(textFontFamilies());
    QGuiApplication::setFont(font);
    // Qt Quick draws text from distance fields by default: one growing glyph texture per face
    // and weight, which it copies whole on the render thread each time a frame brings new
    // glyphs (a page full of Chinese text does), and a per-pixel field shader for every glyph
    // drawn. The font's hinted glyphs are what the software renderer and every other program on
    // the desktop show, sharper at the sizes used here, cheaper to draw on a software
    // rasteriser and lighter in memory. Text that is scaled (a sheet growing in) is drawn
    // from the same glyphs stretched until the animation ends.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

void Theme::setDark(bool dark)
{
    const auto brightness = dark ? AppPalette::Brightness::dark : AppPalette::Brightness::light;
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    rebuild();
    emit modeChanged();
    emit themeChanged();
}

void Theme::setAccent(const QString &name)
{
    setAccentValue(accentFromName(name).value_or(AppAccent::blue));
}

// When both values differ, aboutToChange comes once, but the setters each rebuild and emit
// themeChanged. The first themeChanged therefore shows the new mode still with the old accent.
void Theme::setLook(bool dark, AppAccent accent, bool announce)
{
    if (dark == this->dark() && accent == m_accent)
        return;
    if (announce)
        emit aboutToChange();
    setDark(dark);
    setAccentValue(accent);
}

void Theme::setAccentValue(AppAccent accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    rebuild();
    emit accentChanged();
    emit themeChanged();
}

QStringList Theme::accentNames() const
{
    QStringList names;
    for (AppAccent accent : kAllAccents)
        names.append(nameOf(accent));
    return names;
}

bool Theme::rendererCanBlur()
{
    return QQuickWindow::graphicsApi() != QSGRendererInterface::Software
           && QQuickWindow::sceneGraphBackend() != QLatin1String("software");
}

QVariantList Theme::motionCurve() const
{
    // Two control points, (0.22, 0.9) and (0.32, 1.0), then the end point (1, 1), which a
    // BezierSpline needs spelled out.
    return {0.22, 0.9, 0.32, 1.0, 1.0, 1.0};
}

QVariantList Theme::motionCurveReversed() const
{
    // Each control point (x, y) becomes (1 - x, 1 - y) and the two change places: (0.32, 1.0)
    // gives the first, (0.68, 0.0), and (0.22, 0.9) the second, (0.78, 0.1). Change both curves
    // together.
    return {0.68, 0.0, 0.78, 0.1, 1.0, 1.0};
}

QVariantList Theme::glassLevels() const
{
    QVariantList levels;
    // QML indexes the result by the enum's value, so the order here must stay that of GlassLevel.
    // The same holds for FmDueTone in dueTones.
    for (GlassLevel level : {GlassLevel::g1, GlassLevel::g2, GlassLevel::g3})
        levels.append(QVariant::fromValue(glass(level)));
    return levels;
}

QVariantList Theme::dueTones() const
{
    QVariantList tones;
    for (FmDueTone tone : {FmDueTone::overdue, FmDueTone::soon, FmDueTone::done, FmDueTone::ignored})
        tones.append(QVariant::fromValue(FmTokens::dueToneStyle(tone, m_data.palette)));
    return tones;
}

void Theme::providePaintImages() const
{
    if (m_paintImagesProvided)
        return;
    // A Theme not yet tied to an engine has none to give the provider to; the flag then stays
    // false and the next image request tries again.
    if (QQmlEngine *engine = qmlEngine(this)) {
        PaintImageProvider::install(engine);
        m_paintImagesProvided = true;
    }
}

ShadowImage Theme::shadowImage(const BoxShadow &shadow, qreal radius, qreal width, qreal height, bool openTop,
                               bool openBottom) const
{
    providePaintImages();
    // The leading :: is needed: without it the name would find this member function instead of the
    // free one.
    return ::shadowImage(shadow, radius, QSizeF(width, height), openTop, openBottom);
}

QUrl Theme::gradientDiscImage(const QColor &from, const QColor &to, QPointF begin, QPointF end, qreal size) const
{
    providePaintImages();
    return ::gradientDiscImage({{from, to}, {}, begin, end, false}, size);
}

QUrl Theme::gradientBoxImage(const QColor &from, const QColor &to, QPointF begin, QPointF end, qreal width,
                             qreal height, qreal radius) const
{
    providePaintImages();
    return ::gradientBoxImage({{from, to}, {}, begin, end, false}, QSizeF(width, height), radius);
}

bool Theme::glassBlurs(int level, const QVariant &blur) const
{
    std::optional<bool> choice;
    // Only a real bool counts as a choice. An undefined value or a number such as 0 leaves
    // `choice` empty, and the level decides.
    if (blur.typeId() == QMetaType::Bool)
        choice = blur.toBool();
    return ::glassBlurs(enumAt(level, GlassLevel::g2, GlassLevel::g3), choice);
}

BrandMarkMetrics Theme::brandMark(int size) const
{
    return brandMarkMetrics(enumAt(size, BrandMarkSize::s36, BrandMarkSize::s72));
}

QFont Theme::textFont(qreal pixelSize, int weight, qreal letterSpacing) const
{
    QFont font = fontOf(textFontFamilies(), pixelSize, weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QFont Theme::figureFont(qreal pixelSize, int weight, qreal letterSpacing) const
{
    QFont font = fontOf(figureFontFamilies(), pixelSize, weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QString Theme::firstCharacter(const QString &text) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder starts at 0, so the next boundary is the end of the first character: 2 for an "e"
    // followed by a combining accent. An empty text has no boundary and gives -1.
    const qsizetype end = finder.toNextBoundary();
    return end <= 0 ? QString() : text.left(end);
}

QMatrix4x4 Theme::saturationMatrix(qreal saturation) const
{
    const std::array<double, 20> m = saturateMatrix(saturation);
    QMatrix4x4 matrix;
    for (int row = 0; row < 4; ++row) {
        // The source has four rows of five values, the fifth being the offset that a 4 by 4 matrix
        // has no room for: row 1 takes indexes 5 to 8 and skips 9.
        for (int column = 0; column < 4; ++column)
            matrix(row, column) = float(m[size_t(row * 5 + column)]);
    }
    return matrix;
}

QFont Theme::iconFont(qreal pixelSize) const
{
    return fontOf({kIconFontFamily}, pixelSize, 400);
}

QString Theme::iconGlyph(const QString &name) const
{
    // The icon font has the filled style only: an "_outlined" icon draws as its filled form.
    static const QString outlined = QStringLiteral("_outlined");
    // The name itself is the text to draw, as the font's ligatures turn it into the icon:
    // "home_outlined" gives "home".
    return name.endsWith(outlined) ? name.chopped(outlined.size()) : name;
}

QColor Theme::fileTypeColor(const QString &extension) const
{
    return FmTokens::typeColorOf(extension);
}

QString Theme::accentLabel(const QString &name) const
{
    return accentColors(accentFromName(name).value_or(AppAccent::blue)).label;
}

QColor Theme::accentGradientStart(const QString &name) const
{
    return accentColors(accentFromName(name).value_or(AppAccent::blue)).gradientStart;
}

QColor Theme::accentGradientEnd(const QString &name) const
{
    return accentColors(accentFromName(name).value_or(AppAccent::blue)).gradientEnd;
}

bool Theme::pageBackgroundProvidedAbove(QQuickItem *item) const
{
    // The search starts at the parent, so an item that is itself a scope does not count; a null
    // item gives false.
    for (QQuickItem *above = item ? item->parentItem() : nullptr; above; above = above->parentItem()) {
        if (qobject_cast<AppPageBackgroundScope *>(above))
            return true;
    }
    return false;
}

// Climbs from the item to the root and looks at the direct children of each ancestor, so the
// nearest level wins. For an item in a column on a page, a backdrop beside the column is found
// when `above` is the page and `inside` the column.
QQuickItem *Theme::backdropBehind(QQuickItem *item) const
{
    QQuickItem *inside = item;
    for (QQuickItem *above = item ? item->parentItem() : nullptr; above; inside = above, above = above->parentItem()) {
        const QList<QQuickItem *> children = above->childItems();
        for (QQuickItem *child : children) {
            auto *backdrop = qobject_cast<PageBackdrop *>(child);
            // `inside` is the branch the climb came from, which holds the item and so cannot be
            // behind it. A backdrop under a page background scope is passed over, and the search
            // goes on higher up.
            if (backdrop && child != inside && !pageBackgroundProvidedAbove(backdrop))
                return backdrop;
        }
    }
    return nullptr;
}

void Theme::rebuild()
{
    // Must come first, since the looks below are made from the new palette. Nothing is emitted
    // here; the setters do that once all is in place.
    m_data = buildTheme(m_brightness, m_accent);
    m_taskRow = taskRowLook(m_data.palette);
    m_timeline = timelineLook(m_data.palette);
    m_timelineHeads.clear();
    for (TimelineBucket bucket : EnumValues<TimelineBucket>::all)
        m_timelineHeads.insert(nameOf(bucket), QVariant::fromValue(timelineHeadLook(bucket, m_data.palette)));
}

QSize Theme::shownPictureBound(qreal width, qreal height, qreal zoom, qreal devicePixelRatio) const
{
    return ::shownPictureBound(QSizeF(width, height), zoom, devicePixelRatio);
}

bool Theme::pictureShowsMoreWithin(QSize bound, QSize readBound, QSizeF read) const
{
    return ::pictureShowsMoreWithin(bound, readBound, read);
}
