// Glass surfaces over rows of text as the OpenGL renderer draws them (the other screen tests
// run the software renderer, which draws no blur): the program runs on Qt's xcb platform
// against a private Xvfb display with Mesa's software OpenGL. The radial menu's frosted disc
// blurs the task column, which has no background of its own; the rows beneath must not be
// legible through the disc, nor through a sheet.
#include "desktop_scene.h"
#include "pages/shell/home/guest_guide_state.h"
#include "private_x_display.h"
#include "support/qt_test_main.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {

// Grabs the window once nothing moves any more: two grabs in a row alike.
QImage glassSettledGrab(QQuickWindow &window)
{
    QImage last = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    for (int attempt = 0; attempt < 40; ++attempt) {
        // The step between two pictures compared: the frost is drawn by the GPU, so only the
        // pictures themselves tell that it has come to rest.
        QTest::qWait(100);
        QImage next = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        if (next == last)
            return next;
        last = next;
    }
    return last;
}

int glassChannelStep(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The open disc's plain glass in window coordinates: the ring between the hub and the rim,
// without the sector labels and the lines between the sectors.
class DiscGlass
{
public:
    explicit DiscGlass(QQuickItem *disc) : m_origin(disc->mapToScene(QPointF(0, 0))), m_sectors(0)
    {
        for (QQuickItem *child : disc->childItems()) {
            if (child->objectName().startsWith(QLatin1String("radial-item-"))) {
                m_labels << child->mapRectToScene(QRectF(0, 0, child->width(), child->height())).adjusted(-5, -5, 5, 5);
                ++m_sectors;
            }
        }
    }

    int sectors() const { return m_sectors; }
    QRect bounds() const { return QRectF(m_origin, QSizeF(224, 224)).toAlignedRect(); }

    bool contains(QPoint point) const
    {
        const double dx = point.x() + 0.5 - (m_origin.x() + 112);
        const double dy = point.y() + 0.5 - (m_origin.y() + 112);
        const double r = std::hypot(dx, dy);
        if (r < 40 || r > 104)
            return false;
        for (const QRectF &label : m_labels) {
            if (label.contains(QPointF(point) + QPointF(0.5, 0.5)))
                return false;
        }
        // Clockwise from straight up, as the disc lays out its sectors.
        const double angle = std::atan2(dx, -dy);
        const double step = 2 * std::numbers::pi / m_sectors;
        for (int i = 0; i < m_sectors; ++i) {
            const double off = std::remainder(angle - (i + 0.5) * step, 2 * std::numbers::pi);
            if (std::abs(off) < std::numbers::pi / 2 && r * std::sin(std::abs(off)) < 4)
                return false;
        }
        return true;
    }

    // The largest step of one channel between two neighbouring pixels of the plain glass:
    // the strokes of legible text make steep steps, a blurred backdrop only gentle ones.
    int steepestStep(const QImage &shot) const
    {
        int steepest = 0;
        const QRect area = bounds().intersected(shot.rect().adjusted(0, 0, -1, -1));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!contains({x, y}))
                    continue;
                const QRgb here = shot.pixel(x, y);
                if (contains({x + 1, y}))
                    steepest = std::max(steepest, glassChannelStep(here, shot.pixel(x + 1, y)));
                if (contains({x, y + 1}))
                    steepest = std::max(steepest, glassChannelStep(here, shot.pixel(x, y + 1)));
            }
        }
        return steepest;
    }

private:
    QPointF m_origin;
    QList<QRectF> m_labels;
    int m_sectors;
};

// The largest difference of one channel between two pictures inside the rounded rectangle
// of the item (inset by two pixels, clear of its antialiased edge).
int glassDifferenceInside(const QImage &first, const QImage &second, QQuickItem *surface, qreal radius)
{
    const QRectF box =
        surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height())).adjusted(2, 2, -2, -2);
    const qreal r = std::max<qreal>(0, radius - 2);
    int largest = 0;
    const QRect area = box.toAlignedRect().intersected(first.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (!box.contains(p))
                continue;
            const qreal cx = std::clamp(p.x(), box.left() + r, box.right() - r);
            const qreal cy = std::clamp(p.y(), box.top() + r, box.bottom() - r);
            if (std::hypot(p.x() - cx, p.y() - cy) > r)
                continue;
            largest = std::max(largest, glassChannelStep(first.pixel(x, y), second.pixel(x, y)));
        }
    }
    return largest;
}

// The task rows of the column, shown or hidden.
void glassShowRows(DesktopScene &scene, const QList<qint64> &ids, bool shown)
{
    for (qint64 id : ids) {
        if (QQuickItem *row = findItem(scene.window.contentItem(), QStringLiteral("desktop-row-%1").arg(id)))
            row->setOpacity(shown ? 1 : 0);
    }
}

}  // namespace

class GlassSurfacesGlX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        PrivateXDisplay::start();
        // The screen tests' software renderer has no shader effects.
        qunsetenv("QT_QUICK_BACKEND");
    }

private slots:
    void initTestCase()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateXDisplay::skipReason()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void noTextReadsThroughTheRadialDiscOrASheet_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // A row's radial menu over a column full of rows: the disc is frosted (it blurs the
    // column) and the plain glass between its labels shows no sharp stroke, where the same
    // place without the menu shows the rows' text. The postpone sheet it opens shows the same
    // pixels whether the rows beneath have text or not.
    void noTextReadsThroughTheRadialDiscOrASheet()
    {
        QFETCH(bool, dark);
        DesktopScene scene(1440, 900, dark);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        QList<qint64> ids;
        for (int i = 0; i < 24; ++i) {
            ids << scene.addTask(QStringLiteral("Task %1 报送年度工作总结材料 MWMW 督办").arg(800 + i),
                                 kDesktopNow.addDays(1 + i / 6).addSecs(60 * i));
        }
        QVERIFY(scene.load());
        if (!Theme::rendererCanBlur())
            QSKIP("no OpenGL renderer on the private display");
        QTRY_VERIFY(scene.row(ids[6]));
        QQuickItem *row = scene.row(ids[6]);
        const QImage plain = glassSettledGrab(scene.window);

        scene.click(row, Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("radial-menu")));
        QQuickItem *host = scene.item(QStringLiteral("radialMenuHost"));
        QVERIFY(host);
        QTRY_COMPARE(host->property("shown").toReal(), 1.0);
        QQuickItem *disc = scene.item(QStringLiteral("radial-menu"));
        QQuickItem *frost = findItem(disc, QStringLiteral("radialFrost"));
        QVERIFY(frost);
        QVERIFY(frost->property("active").toBool());
        QTRY_VERIFY(findItem(disc, QStringLiteral("frostedBackdrop")));
        const QImage withMenu = glassSettledGrab(scene.window);
        scene.saveScreen(
            QStringLiteral("glass-gl-radial-%1.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));

        const DiscGlass glass(disc);
        QVERIFY(glass.sectors() >= 3);
        // Rows of text lie beneath the disc: without it the same pixels have sharp strokes.
        const int textStep = glass.steepestStep(plain);
        QVERIFY2(textStep >= 80, qPrintable(QStringLiteral("no text beneath the disc (step %1)").arg(textStep)));
        const int discStep = glass.steepestStep(withMenu);
        QVERIFY2(discStep <= 12, qPrintable(QStringLiteral("text shows through the disc (step %1)").arg(discStep)));

        QVERIFY(scene.waitStill());
        scene.click(scene.item(QStringLiteral("radial-item-postpone")));
        QTRY_VERIFY(scene.item(QStringLiteral("quick-postpone-sheet")));
        QTRY_VERIFY(!scene.item(QStringLiteral("radial-menu")));
        QQuickItem *card = scene.item(QStringLiteral("quick-postpone-sheet"));
        while (card && !findItem(card, QStringLiteral("glassSurface")))
            card = card->parentItem();
        QVERIFY(card);
        QQuickItem *surface = findItem(card, QStringLiteral("glassSurface"));
        const QImage sheetOverText = glassSettledGrab(scene.window);
        glassShowRows(scene, ids, false);
        const QImage sheetOverNothing = glassSettledGrab(scene.window);
        // The barrier beside the card does show the change.
        QVERIFY(glassDifferenceInside(sheetOverText, sheetOverNothing, scene.item(QStringLiteral("sheetBarrier")), 0)
                > 8);
        const int sheetDifference =
            glassDifferenceInside(sheetOverText, sheetOverNothing, surface, surface->property("radius").toReal());
        QVERIFY2(sheetDifference <= 1,
                 qPrintable(QStringLiteral("the sheet shows the rows (by %1)").arg(sheetDifference)));
    }
};

LEDRA_QTEST_MAIN(GlassSurfacesGlX11Test)
#include "glass_surfaces_gl_x11_test.moc"
