// Renders the design-system components offscreen, light and dark, narrow and wide, in every
// accent, to PNG files in the screens folder, and checks what they show.
#include "design_system/app_toast.h"
#include "design_system/radial_menu_session.h"
#include "design_system/theme.h"
#include "find_item.h"
#include "screenshot_rows.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <tuple>

namespace {

const QString kDeleted = QStringLiteral("已删除 1 项任务");
const QString kSaved = QStringLiteral("已保存");

// One window with the gallery in it, on its own engine (and so its own Theme and AppToast);
// the scene's home stays without a container, as the gallery reaches no provider.
class GalleryScene : public ScreenScene
{
public:
    GalleryScene(int width, int height, bool dark, const QString &accent)
        : ScreenScene(width, height, dark, QDateTime(QDate(2026, 3, 12), QTime(14, 40)))
    {
        theme()->setAccent(accent);
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(LEDRA_GALLERY_QML)));
        // The gallery brings its own toast host.
        m_shown = show(component, {}, false) != nullptr;
    }

    bool ready() const { return m_shown; }
    Theme *theme() { return Theme::of(&engine); }
    AppToast *toast() { return AppToast::of(&engine); }

    // The item of that name in the gallery, shown or not.
    QQuickItem *find(const QString &name) const { return findItem(page(), name); }

    QQuickItem *child(const QString &parent, const QString &name) const { return findItem(find(parent), name); }

private:
    bool m_shown = false;
};

AppToast::Options withIcon(const QString &icon)
{
    AppToast::Options options;
    options.icon = icon;
    return options;
}

QColor colorOf(QQuickItem *item, const char *property = "color")
{
    return item ? item->property(property).value<QColor>() : QColor();
}

QList<QColor> gradientColors(QQuickItem *item)
{
    return item ? item->property("colors").value<QList<QColor>>() : QList<QColor>();
}

// A landscape photo as the avatar's Base64 text: green on the left half, orange on the
// right, so that the crop to the central square shows both.
QString photoAvatar()
{
    QImage photo(120, 80, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(0, 0, 60, 80, QColor(0x2E, 0xCC, 0x71));
    painter.fillRect(60, 0, 60, 80, QColor(0xFF, 0x95, 0x00));
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    return QString::fromLatin1(buffer.data().toBase64());
}

// The gallery picture's name: shots of a renderer that blurs (a run under a real display)
// get their own names.
QString pictureName(const QString &name)
{
    return name + (Theme::rendererCanBlur() ? QStringLiteral("-blurred") : QString());
}

// Where a picture cut from a shot of the gallery goes.
QString shotName(const QString &name)
{
    return screensDir() + QStringLiteral("/%1.png").arg(pictureName(name));
}

// The gallery's picker on 12 March 2026, 14:40, opened on 7 March.
QQuickItem *galleryPickerOn(GalleryScene &scene)
{
    QQuickItem *picker = nullptr;
    QMetaObject::invokeMethod(scene.page(), "showPicker", Q_RETURN_ARG(QQuickItem *, picker),
                              Q_ARG(QDateTime, QDateTime(QDate(2026, 3, 7), QTime(10, 0))),
                              Q_ARG(QDateTime, QDateTime(QDate(2026, 3, 12), QTime(14, 40))));
    return picker;
}

// The gallery's picker on 16 December 2026, opened on a deadline of next year's 5 January.
QQuickItem *galleryPickerAcrossTheYearEnd(GalleryScene &scene)
{
    QQuickItem *picker = nullptr;
    QMetaObject::invokeMethod(scene.page(), "showPicker", Q_RETURN_ARG(QQuickItem *, picker),
                              Q_ARG(QDateTime, QDateTime(QDate(2026, 12, 16), QTime(10, 0))),
                              Q_ARG(QDateTime, QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59))));
    return picker;
}

// The rows "light-400", "dark-400" ... of a picker test: each theme at each width.
void addPickerRows(std::initializer_list<int> widths)
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    for (bool dark : {false, true}) {
        for (int width : widths)
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width))) << dark << width;
    }
}

// How far a pixel's colour lies from another: the sum of the channel differences (0 to 765).
int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

}  // namespace

class DesignSystemGalleryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareScreenshots()); }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void rendersEveryComponent_data() { addScreenshotRows("gallery"); }

    // Writes gallery-<mode>-<width>-<accent>.png and checks that the page, the glass
    // surfaces, the brand marks and the toasts show the theme's tokens.
    void rendersEveryComponent()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(QString, accent);
        const int height = width < 420 ? 1500 : 820;
        GalleryScene scene(width, height, dark, accent);
        QVERIFY(scene.ready());
        const AppPalette palette = scene.theme()->palette();
        QCOMPARE(palette.isDark(), dark);

        // Page background: the palette's gradient and halos, the warm one past the corner.
        QCOMPARE(gradientColors(scene.child(QStringLiteral("galleryPage"), QStringLiteral("pageGradient"))),
                 (QList<QColor>{palette.pageGradient.first, palette.pageGradient.middle, palette.pageGradient.last}));
        QQuickItem *halo = scene.child(QStringLiteral("galleryPage"), QStringLiteral("haloPrimary"));
        QVERIFY(halo);
        QCOMPARE(gradientColors(halo).first(), palette.haloPrimary);
        QCOMPARE(halo->position(), QPointF(-110, -100));
        QQuickItem *warm = scene.child(QStringLiteral("galleryPage"), QStringLiteral("haloWarm"));
        QVERIFY(warm);
        QCOMPARE(gradientColors(warm).first(), palette.haloWarm);
        QCOMPARE(warm->position(), QPointF(width + 120 - 320, height + 90 - 320));

        // Glass levels take fill and border from the palette; they blur only where the
        // renderer can (never with the software renderer of the test runs). A sheet's g3
        // surface without blur is opaque, so no text behind it can be read.
        QColor sheetFill = palette.glass3Fill;
        sheetFill.setAlphaF(1);
        const std::pair<const char *, QColor> fills[] = {
            {"glassG1", palette.glass1Fill}, {"glassG2", palette.glass2Fill}, {"glassG3", sheetFill}};
        for (const auto &[name, fill] : fills) {
            QQuickItem *surface = scene.child(QString::fromLatin1(name), QStringLiteral("glassSurface"));
            QVERIFY2(surface, name);
            QCOMPARE(colorOf(surface).rgb(), fill.rgb());
            QVERIFY2(std::abs(colorOf(surface).alpha() - fill.alpha()) <= 1, name);
            const bool blurs = scene.find(QString::fromLatin1(name))->property("blurs").toBool();
            QCOMPARE(scene.child(QString::fromLatin1(name), QStringLiteral("glassBlur"))->property("active").toBool(),
                     blurs && Theme::rendererCanBlur());
        }
        QVERIFY(scene.find(QStringLiteral("glassG1"))->property("blurs").toBool());
        QVERIFY(!scene.find(QStringLiteral("glassG1Flat"))->property("blurs").toBool());
        QVERIFY(scene.find(QStringLiteral("glassG2Blurred"))->property("blurs").toBool());
        QVERIFY(!scene.find(QStringLiteral("glassG3"))->property("blurs").toBool());
        QVERIFY(scene.child(QStringLiteral("glassG1"), QStringLiteral("glassSheen"))->isVisible());
        QVERIFY(!scene.child(QStringLiteral("glassG3"), QStringLiteral("glassSheen"))->isVisible());

        // Brand marks at their three sizes, with the seal-red glyph box and the white glyph
        // at the size of the mark, drawn over the box.
        const QImage marksShot = scene.window.grabWindow();
        for (const auto &[name, side, glyphSize] :
             {std::tuple{"brandMarkS30", 30.0, 17.0}, {"brandMarkS36", 36.0, 20.0}, {"brandMarkS72", 72.0, 40.0}}) {
            QQuickItem *mark = scene.find(QString::fromLatin1(name));
            QVERIFY2(mark, name);
            QCOMPARE(mark->width(), side);
            QQuickItem *glyph = findItem(mark, QStringLiteral("brandMarkGlyph"));
            QVERIFY2(glyph && glyph->isVisible(), name);
            QCOMPARE(glyph->size(), QSizeF(side, side));
            QCOMPARE(glyph->property("pixelSize").toReal(), glyphSize);
            QCOMPARE(glyph->property("color").value<QColor>(), QColor(Qt::white));
            // Its strokes are on the picture: near-white pixels inside the mark.
            const int strokes = lightPixelsOver(marksShot, mark);
            QVERIFY2(strokes > glyphSize * glyphSize / 8,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(strokes)));
            QCOMPARE(gradientColors(findItem(mark, QStringLiteral("brandMarkBox"))),
                     (QList<QColor>{QColor::fromRgba(0xFFB23328), QColor::fromRgba(0xFF8C211B)}));
        }

        // The page frame parts: the top bar's title and buttons, the chips, the avatars.
        QCOMPARE(findItem(scene.find(QStringLiteral("galleryTopBar")), QStringLiteral("topbar-title"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("任务清单 · 本周重点推进事项一览"));
        QVERIFY(findItem(scene.find(QStringLiteral("galleryTopBar")), QStringLiteral("topbar_close_btn"))->isVisible());
        QCOMPARE(colorOf(scene.child(QStringLiteral("galleryChips"), QStringLiteral("chip-1"))), palette.primary);
        QCOMPARE(findItem(scene.find(QStringLiteral("galleryAvatar")), QStringLiteral("avatar-initial"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("王"));
        // A whole user-perceived character: the letter with its combining accent.
        QCOMPARE(findItem(scene.find(QStringLiteral("galleryAvatarCombined")), QStringLiteral("avatar-initial"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("E\u0301"));

        // Numbers in the figure font line up: each line of the column is as wide as the line
        // with the same count of the same characters but other digits.
        const auto widthOf = [&](const QString &name) {
            return findItem(scene.find(QStringLiteral("figureCard")), name)->implicitWidth();
        };
        QCOMPARE(widthOf(QStringLiteral("figureColumn-0")), widthOf(QStringLiteral("figureColumn-1")));

        // A page inside a scope paints nothing of its own.
        QVERIFY(!scene.child(QStringLiteral("scopedBackground"), QStringLiteral("pageBackdrop"))->isVisible());
        QVERIFY(scene.child(QStringLiteral("galleryPage"), QStringLiteral("pageBackdrop"))->isVisible());

        // Toasts: one from C++, one with an action from QML, one too long for a line.
        scene.toast()->show(kSaved, withIcon(QStringLiteral("check_circle_outline")));
        QVERIFY(QMetaObject::invokeMethod(scene.page(), "showUndoToast"));
        scene.toast()->show(QStringLiteral("导出失败：无法写入所选文件夹，请检查磁盘空间和写入权限后再试一次"),
                            withIcon(QStringLiteral("error_outline")));
        QQuickItem *saved = nullptr;
        QTRY_VERIFY((saved = scene.find(QStringLiteral("app-toast-") + kSaved)) != nullptr);
        QQuickItem *deleted = scene.find(QStringLiteral("app-toast-") + kDeleted);
        QVERIFY(deleted);
        QTRY_COMPARE(deleted->opacity(), 1.0);
        QCOMPARE(findItem(deleted, QStringLiteral("toastAction"))->property("text").toString(), QStringLiteral("撤销"));
        QCOMPARE(findItem(deleted, QStringLiteral("toastMessage"))->property("text").toString(), kDeleted);
        QCOMPARE(colorOf(findItem(deleted, QStringLiteral("toastIcon"))), QColor::fromRgba(0xFF409CFF));

        const QRectF first = saved->mapRectToScene(QRectF(0, 0, saved->width(), saved->height()));
        if (width >= 420) {
            QCOMPARE(first.right(), qreal(width - 14));
            QCOMPARE(first.top(), 12.0);
            QVERIFY(first.width() <= 420);
        } else {
            const QRectF last = deleted->mapRectToScene(QRectF(0, 0, deleted->width(), deleted->height()));
            QCOMPARE(first.left(), 24.0);
            QCOMPARE(first.width(), qreal(width - 48));
            QVERIFY(last.bottom() <= height - 88);
        }

        // Toasts carry their shadow outside the card.
        QQuickItem *shadow = findItem(deleted, QStringLiteral("toastShadow"));
        QVERIFY(shadow && shadow->isVisible());
        QCOMPARE(shadow->property("shadow").value<BoxShadow>(), scene.theme()->toastCard().shadow);
        QVERIFY(findItem(shadow, QStringLiteral("shadowImage"))->isVisible());

        QVERIFY(scene.shot(pictureName(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // The avatar's picture covers its circle and is cut to it: the middle shows the photo's
    // two halves, the corners of the square show the page.
    void anAvatarPhotoIsCutToItsCircle()
    {
        GalleryScene scene(1280, 820, false, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        scene.page()->setProperty("photo", photoAvatar());
        QQuickItem *avatar = scene.find(QStringLiteral("galleryAvatarPhoto"));
        QTRY_VERIFY(findItem(avatar, QStringLiteral("avatar-picture"))->property("ready").toBool());
        QVERIFY(!findItem(avatar, QStringLiteral("avatar-initial"))->isVisible());
        QVERIFY(scene.waitStill());
        const QImage shot = scene.window.grabWindow();
        const QPointF topLeft = avatar->mapToScene(QPointF(0, 0));
        const qreal size = avatar->width();
        const auto at = [&](qreal x, qreal y) { return shot.pixelColor((topLeft + QPointF(x, y)).toPoint()); };
        const QColor left = at(size * 0.3, size / 2);
        const QColor right = at(size * 0.7, size / 2);
        QVERIFY2(left.green() > 150 && left.red() < 120, qPrintable(left.name()));
        QVERIFY2(right.red() > 200 && right.blue() < 80, qPrintable(right.name()));
        for (const QPointF corner : {QPointF(1.5, 1.5), QPointF(size - 2.5, 1.5)}) {
            const QColor c = at(corner.x(), corner.y());
            QVERIFY2(!(c.green() > 150 && c.red() < 120) && !(c.red() > 200 && c.blue() < 80), qPrintable(c.name()));
        }
        QVERIFY(shot.copy(QRectF(topLeft - QPointF(40, 40), QSizeF(size + 80, size + 80)).toRect())
                    .save(shotName(QStringLiteral("gallery-avatar-photo"))));
    }

    // The radial menu's disc over the page: frosted where the renderer can blur, the flat
    // glass fill where it cannot (the software renderer of the test runs).
    void theRadialDiscFrostsThePageWhereTheRendererCan()
    {
        for (const auto &[dark, width] :
             {std::pair(false, 400), std::pair(true, 400), std::pair(false, 1440), std::pair(true, 1440)}) {
            GalleryScene scene(width, 900, dark, QStringLiteral("blue"));
            QVERIFY(scene.ready());
            auto *session = new RadialMenuSession(QPointF(190, 250), QStringLiteral("取消"),
                                                  {{QStringLiteral("done"),
                                                    QStringLiteral("办结"),
                                                    QStringLiteral("check_circle"),
                                                    QColor(0xFF34C759),
                                                    {}},
                                                   {QStringLiteral("postpone"),
                                                    QStringLiteral("延期"),
                                                    QStringLiteral("schedule"),
                                                    QColor(0xFFFF9F0A),
                                                    {}},
                                                   {QStringLiteral("select"),
                                                    QStringLiteral("多选"),
                                                    QStringLiteral("checklist"),
                                                    QColor(0xFF0A84FF),
                                                    {}},
                                                   {QStringLiteral("delete"),
                                                    QStringLiteral("删除"),
                                                    QStringLiteral("delete_outline"),
                                                    QColor(0xFFFF3B30),
                                                    {}}},
                                                  false, scene.page());
            QQuickItem *menu = nullptr;
            QVERIFY(QMetaObject::invokeMethod(scene.page(), "showRadialMenu", Q_RETURN_ARG(QQuickItem *, menu),
                                              Q_ARG(RadialMenuSession *, session)));
            QVERIFY(menu);
            session->handleMove(QPointF(190 + 70, 250));
            QQuickItem *frost = findItem(menu, QStringLiteral("radialFrost"));
            QVERIFY(frost);
            QCOMPARE(frost->property("active").toBool(), Theme::rendererCanBlur());
            QQuickItem *fill = findItem(menu, QStringLiteral("radialDiscFill"));
            QVERIFY(fill && fill->isVisible());
            // Without the frost the disc is opaque: the page's text cannot be read through it.
            QColor discFill = scene.theme()->palette().glass1Fill;
            if (!Theme::rendererCanBlur())
                discFill.setAlphaF(1);
            QCOMPARE(colorOf(fill), discFill);
            if (Theme::rendererCanBlur()) {
                QTRY_VERIFY(findItem(menu, QStringLiteral("glassSaturation")));
                QVERIFY(findItem(menu, QStringLiteral("glassSaturation"))->property("status").toInt() != 2);
            }
            QVERIFY(scene.waitStill());
            QVERIFY(scene.shot(pictureName(QStringLiteral("gallery-radial-%1%2")
                                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                                    width == 400 ? QString() : QStringLiteral("-1440")))));
            delete menu;
        }
    }

    // The avatar's initial is a whole user-perceived character.
    void theFirstCharacterOfANameIsAWholeCharacter()
    {
        GalleryScene scene(400, 600, false, QStringLiteral("blue"));
        const Theme *theme = scene.theme();
        QCOMPARE(theme->firstCharacter(QStringLiteral("王小明")), QStringLiteral("王"));
        QCOMPARE(theme->firstCharacter(QStringLiteral("👩‍💼 小王")), QStringLiteral("👩‍💼"));
        QCOMPARE(theme->firstCharacter(QStringLiteral("𠀋字")), QStringLiteral("𠀋"));
        QCOMPARE(theme->firstCharacter(QStringLiteral("E\u0301lise")), QStringLiteral("E\u0301"));
        QCOMPARE(theme->firstCharacter(QString()), QString());
    }

    // The saturation pass takes the palette's matrix as a shader matrix, row for row.
    void theSaturationMatrixReachesTheShaderRowForRow()
    {
        GalleryScene scene(400, 600, false, QStringLiteral("blue"));
        const std::array<double, 20> m = saturateMatrix(1.6);
        const QMatrix4x4 matrix = scene.theme()->saturationMatrix(1.6);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(m[size_t(row * 5 + 4)], 0.0);
            for (int column = 0; column < 4; ++column)
                QCOMPARE(matrix(row, column), float(m[size_t(row * 5 + column)]));
        }
        QVERIFY(scene.theme()->saturationMatrix(1).isIdentity());
    }

    // The calendar card picker: the switches, the selected day's grow-in, the staggered time
    // rows, the confirm gradient and glow, light and dark, narrow and wide.
    void theCalendarPickerMovesAndShows_data() { addPickerRows({400, 1280}); }

    void theCalendarPickerMovesAndShows()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        GalleryScene scene(width, 900, dark, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        QQuickItem *picker = galleryPickerOn(scene);
        QVERIFY(picker);
        QCOMPARE(findShownItem(picker, QStringLiteral("ccp-title"))->property("text").toString(),
                 QStringLiteral("3月12日 周四"));
        QVERIFY(findShownItem(picker, QStringLiteral("2")));
        QVERIFY(findShownItem(picker, QStringLiteral("ccp-toggle-true")));
        // The confirm button: its gradient runs from the picker's red to its deep red.
        QQuickItem *ok = findShownItem(picker, QStringLiteral("ccp-ok-fill"));
        QVERIFY(ok);
        QCOMPARE(ok->property("from").value<QColor>(), QColor::fromRgba(dark ? 0xFFE05A4C : 0xFFB23328));
        QCOMPARE(ok->property("to").value<QColor>(), QColor::fromRgba(dark ? 0xFFB23328 : 0xFF8C211B));
        // The selected day grows in to its full size (340 ms, overshooting).
        QQuickItem *disc = findShownItem(picker, QStringLiteral("ccp-selected-disc"));
        QVERIFY(disc);
        QCOMPARE(disc->findChild<QObject *>(QStringLiteral("ccp-selected-grow"))->property("duration").toInt(), 340);
        QTRY_COMPARE(disc->scale(), 1.0);
        // The time rows are open, each shown in place; the current hour card glows.
        QQuickItem *zone = findShownItem(picker, QStringLiteral("ccp-zone"));
        QCOMPARE(zone->height(), 256.0);
        QCOMPARE(findShownItem(picker, QStringLiteral("ccp-hour-row"))->opacity(), 1.0);
        QTRY_VERIFY(findShownItem(picker, QStringLiteral("ccp-card-glow")));
        QVERIFY(scene.waitStill());
        QVERIFY(scene.shot(
            pictureName(QStringLiteral("gallery-picker-%1").arg(QString::fromLatin1(QTest::currentDataTag())))));

        // Next month: the April grid comes in, the March one goes; the title cross-fades.
        QCOMPARE(findItem(picker, QStringLiteral("ccp-grid-switcher"))->property("duration").toInt(), 300);
        QCOMPARE(findItem(picker, QStringLiteral("ccp-title-switch"))->property("duration").toInt(), 200);
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findShownItem(picker, QStringLiteral("ccp-next-month"))));
        QTRY_VERIFY(findShownItem(picker, QStringLiteral("3")));
        QTRY_VERIFY(!findShownItem(picker, QStringLiteral("2")));
        QTRY_COMPARE(findShownItem(picker, QStringLiteral("3"))->opacity(), 1.0);
        QCOMPARE(findShownItem(picker, QStringLiteral("ccp-title"))->property("text").toString(),
                 QStringLiteral("4月12日 周日"));
        QVERIFY(findShownItem(picker, QStringLiteral("m3")));

        // Time off: the section closes (380 ms) to nothing; on again, both rows rise into place.
        QCOMPARE(picker->findChild<QObject *>(QStringLiteral("ccp-zone-open"))->property("duration").toInt(), 380);
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findShownItem(picker, QStringLiteral("ccp-toggle-true"))));
        QTRY_VERIFY(!findShownItem(picker, QStringLiteral("ccp-zone")));
        QCOMPARE(zone->height(), 0.0);
        QVERIFY(findShownItem(picker, QStringLiteral("ccp-toggle-false")));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findShownItem(picker, QStringLiteral("ccp-toggle-false"))));
        QTRY_COMPARE(zone->height(), 256.0);
        QTRY_COMPARE(findShownItem(picker, QStringLiteral("ccp-minute-row"))->opacity(), 1.0);
        QCOMPARE(findShownItem(picker, QStringLiteral("ccp-hour-row"))->opacity(), 1.0);
        delete picker;
    }

    // Opened in December on a day of next year, the picker shows that day in its year and
    // names the year; its arrows cross the year's end both ways. Its card is opaque in both
    // themes, so the page's text cannot be read through it.
    void theCalendarPickerCrossesTheYearEnd_data() { addPickerRows({400, 1440}); }

    void theCalendarPickerCrossesTheYearEnd()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        GalleryScene scene(width, 900, dark, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        QQuickItem *picker = galleryPickerAcrossTheYearEnd(scene);
        QVERIFY(picker);
        const auto titleOf = [picker] {
            return findShownItem(picker, QStringLiteral("ccp-title"))->property("text").toString();
        };
        QCOMPARE(titleOf(), QStringLiteral("2027年1月5日 周二"));
        QQuickItem *month = findShownItem(picker, QStringLiteral("m2027-0"));
        QVERIFY(month);
        QCOMPARE(month->property("text").toString(), QStringLiteral("2027年1月"));
        QVERIFY(findShownItem(picker, QStringLiteral("ccp-selected-disc")));
        QCOMPARE(colorOf(findShownItem(picker, QStringLiteral("ccp-panel"))).alphaF(), 1.0);
        QVERIFY(scene.waitStill());
        QVERIFY(scene.shot(pictureName(
            QStringLiteral("gallery-picker-next-year-%1").arg(QString::fromLatin1(QTest::currentDataTag())))));

        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findShownItem(picker, QStringLiteral("ccp-prev-month"))));
        QTRY_VERIFY(findShownItem(picker, QStringLiteral("m11")));
        QCOMPARE(titleOf(), QStringLiteral("12月5日 周六"));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findShownItem(picker, QStringLiteral("ccp-next-month"))));
        QTRY_VERIFY(findShownItem(picker, QStringLiteral("m2027-0")));
        QCOMPARE(titleOf(), QStringLiteral("2027年1月5日 周二"));
        QDateTime confirmed;
        QVERIFY(QMetaObject::invokeMethod(picker->property("model").value<QObject *>(), "result",
                                          Q_RETURN_ARG(QDateTime, confirmed)));
        QCOMPARE(confirmed, QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59)));
        // A double click on an arrow is two steps, each taken (the second press comes within
        // the double-click interval).
        QTest::mouseDClick(&scene.window, Qt::LeftButton, {},
                           scene.centreOf(findShownItem(picker, QStringLiteral("ccp-next-month"))));
        QTRY_VERIFY(findShownItem(picker, QStringLiteral("m2027-2")));
        QTRY_COMPARE(titleOf(), QStringLiteral("2027年3月5日 周五"));
        delete picker;
    }

    // The spinner's turn can be seen: the ring is drawn with a head in the full tone and a tail
    // that fades out, not as one even ring, in the accent and in white on the accent.
    void theSpinnersShowAHeadAndAFadingTail()
    {
        for (const bool dark : {false, true}) {
            GalleryScene scene(400, 600, dark, QStringLiteral("blue"));
            QVERIFY(scene.ready());
            QQuickItem *card = nullptr;
            QVERIFY(QMetaObject::invokeMethod(scene.page(), "showSpinners", Q_RETURN_ARG(QQuickItem *, card)));
            QVERIFY(card);
            // The spinners turn for ever (they never rest): a few frames drawn show their
            // head and tail.
            QSignalSpy frames(&scene.window, &QQuickWindow::frameSwapped);
            QTRY_VERIFY(frames.size() >= 3);
            const QImage shot = scene.window.grabWindow();
            for (const char *name : {"galleryReportSpinner", "galleryWhiteSpinner"}) {
                QQuickItem *spinner = findItem(card, QString::fromLatin1(name));
                QVERIFY2(spinner, name);
                const qreal size = spinner->width();
                const qreal radius = size / 2 - spinner->property("stroke").toReal() / 2;
                const QPointF centre = spinner->mapToScene(QPointF(size / 2, size / 2));
                const QRgb background = shot.pixel(centre.toPoint());
                int nearest = 765;
                int farthest = 0;
                for (int step = 0; step < 24; ++step) {
                    const qreal angle = step * M_PI / 12;
                    const QPoint at = (centre + QPointF(std::sin(angle), -std::cos(angle)) * radius).toPoint();
                    const int distance = colourDistance(shot.pixel(at), background);
                    nearest = std::min(nearest, distance);
                    farthest = std::max(farthest, distance);
                }
                QVERIFY2(farthest > 150,
                         qPrintable(QStringLiteral("%1: head %2").arg(QString::fromLatin1(name)).arg(farthest)));
                QVERIFY2(nearest * 2 < farthest, qPrintable(QStringLiteral("%1: tail %2, head %3")
                                                                .arg(QString::fromLatin1(name))
                                                                .arg(nearest)
                                                                .arg(farthest)));
            }
            QVERIFY(shot.copy(QRect(0, 0, 160, 80))
                        .save(shotName(QStringLiteral("gallery-spinners-%1").arg(dark ? "dark" : "light"))));
            delete card;
        }
    }

    // A day that takes taps answers the pointer with the round ink, only that day and only
    // while the pointer is on it; the press spreads the splash. The card labels carry their
    // blurred shadow image.
    void thePickersDaysInkUnderThePointerAndItsLabelsCastAShadow()
    {
        GalleryScene scene(400, 900, false, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        QQuickItem *picker = galleryPickerOn(scene);
        QVERIFY(picker);
        QQuickItem *day = findShownItem(picker, QStringLiteral("ccp-day-20"));
        QVERIFY(day);
        // The sheet rises into place first.
        QVERIFY(scene.waitStill());
        const auto inkOf = [](QQuickItem *cell, const char *name) {
            QQuickItem *ink = findItem(cell, QString::fromLatin1(name));
            return ink && ink->isVisible() ? ink->opacity() : 0.0;
        };
        QCOMPARE(inkOf(day, "ccp-day-highlight"), 0.0);
        const QPoint centre = scene.centreOf(day);
        QTest::mouseMove(&scene.window, centre);
        QTRY_COMPARE(inkOf(day, "ccp-day-highlight"), 1.0);
        QCOMPARE(inkOf(day, "ccp-day-splash"), 0.0);
        QCOMPARE(inkOf(findShownItem(picker, QStringLiteral("ccp-day-21")), "ccp-day-highlight"), 0.0);
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, centre);
        QTRY_COMPARE(inkOf(day, "ccp-day-splash"), 1.0);
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, centre);
        QTRY_COMPARE(inkOf(day, "ccp-day-splash"), 0.0);
        QTRY_COMPARE(findShownItem(picker, QStringLiteral("ccp-title"))->property("text").toString(),
                     QStringLiteral("3月20日 周五"));
        // Away from the grid the highlight goes.
        QTest::mouseMove(&scene.window, QPoint(5, 5));
        QTRY_COMPARE(inkOf(findShownItem(picker, QStringLiteral("ccp-day-20")), "ccp-day-highlight"), 0.0);

        QTRY_VERIFY(findShownItem(picker, QStringLiteral("ccp-card-label-shadow")));
        QQuickItem *shadow = findShownItem(picker, QStringLiteral("ccp-card-label-shadow"));
        QTRY_COMPARE(shadow->property("status").toInt(), 1);  // Image.Ready
        QVERIFY(shadow->width() > 20 && shadow->height() > 20);
        delete picker;
    }

    void themeChangesReachTheBoundComponents()
    {
        GalleryScene scene(1280, 820, false, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        QSignalSpy themeChanged(scene.theme(), &Theme::themeChanged);
        QSignalSpy modeChanged(scene.theme(), &Theme::modeChanged);
        QSignalSpy accentChanged(scene.theme(), &Theme::accentChanged);
        QQuickItem *surface = scene.child(QStringLiteral("glassG2"), QStringLiteral("glassSurface"));
        QQuickItem *halo = scene.child(QStringLiteral("galleryPage"), QStringLiteral("haloPrimary"));

        scene.theme()->setDark(true);
        QCOMPARE(colorOf(surface), AppPalette::dark().glass2Fill);
        scene.theme()->setAccent(QStringLiteral("purple"));
        QCOMPARE(gradientColors(halo).first(), QColor::fromRgba(0x148A88E8));
        scene.theme()->setAccent(QStringLiteral("purple"));
        scene.theme()->setAccent(QStringLiteral("no such accent"));
        QCOMPARE(scene.theme()->accent(), QStringLiteral("blue"));
        QCOMPARE(themeChanged.count(), 3);
        QCOMPARE(modeChanged.count(), 1);
        QCOMPARE(accentChanged.count(), 2);
    }

    void aTappableGlassSurfaceReportsTapsAndAPlainOneTakesNone()
    {
        GalleryScene scene(1280, 820, false, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        QQuickItem *tapArea = scene.child(QStringLiteral("glassG2"), QStringLiteral("glassTapArea"));
        QVERIFY(tapArea->isVisible() && tapArea->property("enabled").toBool());
        QQuickItem *noTapArea = scene.child(QStringLiteral("glassG3"), QStringLiteral("glassTapArea"));
        QVERIFY(!noTapArea->isVisible() && !noTapArea->property("enabled").toBool());
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, scene.centreOf(scene.find(QStringLiteral("glassG2"))));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, scene.centreOf(scene.find(QStringLiteral("glassG3"))));
        QCOMPARE(scene.page()->property("taps").toInt(), 1);
    }

    void theUndoActionRunsOnceAndTheCardLeaves()
    {
        GalleryScene scene(1280, 820, false, QStringLiteral("blue"));
        QVERIFY(scene.ready());
        QVERIFY(QMetaObject::invokeMethod(scene.page(), "showUndoToast"));
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = scene.find(QStringLiteral("app-toast-") + kDeleted)) != nullptr);
        QTRY_COMPARE(card->opacity(), 1.0);

        // A tap on the message of a card with an action does nothing.
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findItem(card, QStringLiteral("toastMessage"))));
        QVERIFY(scene.toast()->cards()->leavingMessages().isEmpty());

        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          scene.centreOf(findItem(card, QStringLiteral("toastAction"))));
        QCOMPARE(scene.page()->property("undoCount").toInt(), 1);
        QCOMPARE(scene.toast()->cards()->leavingMessages(), QStringList{kDeleted});
        scene.toastTimers.advance(150);
        QTRY_VERIFY(scene.find(QStringLiteral("app-toast-") + kDeleted) == nullptr);
    }

    void aTapOnAPlainToastDismissesItAndTimersEndTheRest()
    {
        GalleryScene scene(400, 900, true, QStringLiteral("seal"));
        QVERIFY(scene.ready());
        scene.toast()->show(kSaved, AppToast::Options());
        scene.toast()->show(QStringLiteral("已复制"), AppToast::Options());
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = scene.find(QStringLiteral("app-toast-") + kSaved)) != nullptr);
        QTRY_COMPARE(card->opacity(), 1.0);
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, scene.centreOf(card));
        QCOMPARE(scene.toast()->cards()->leavingMessages(), QStringList{kSaved});
        scene.toastTimers.advance(2500 + 150);
        QCOMPARE(scene.toast()->cards()->count(), 0);
        QTRY_VERIFY(!scene.find(QStringLiteral("appToastStack"))->isVisible());
    }

    void toastsAreDroppedWhileNoHostIsThere()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        AppToast *toast = AppToast::of(&engine);
        QVERIFY(toast);
        toast->show(kSaved, AppToast::Options());
        QCOMPARE(toast->cards()->heldMessages(), QStringList());
    }
};

LEDRA_QTEST_MAIN(DesignSystemGalleryTest)
#include "design_system_gallery_test.moc"
