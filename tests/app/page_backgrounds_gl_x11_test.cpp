// The shells' window-sized backgrounds as the OpenGL renderer draws them (the other screen
// tests run the software renderer, which draws neither the frost nor cached pictures): the
// program runs on Qt's xcb platform against a private Xvfb display with Mesa's software
// OpenGL. The desktop frost is one opaque pass that lays its tint over the blur exactly once;
// the phone's page background drawn from its cached picture looks as when painted anew.
#include "desktop_scene.h"
#include "pages/shell/guest_guide_state.h"
#include "private_x_display.h"
#include "support/qt_test_main.h"

#include <QImage>
#include <QVector4D>

namespace {

// Largest difference of one channel between two pictures of one size (-1 when the sizes
// differ).
int backgroundsLargestDifference(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return -1;
    const QImage a = first.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = second.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *rowA = a.constScanLine(y);
        const uchar *rowB = b.constScanLine(y);
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(rowA[x]) - int(rowB[x])));
    }
    return largest;
}

// Grabs the window once nothing moves any more: two grabs in a row alike.
QImage backgroundsSettledGrab(QQuickWindow &window)
{
    QImage last = window.grabWindow();
    for (int attempt = 0; attempt < 40; ++attempt) {
        QTest::qWait(100);
        QImage next = window.grabWindow();
        if (backgroundsLargestDifference(last, next) == 0)
            return next;
        last = next;
    }
    return last;
}

}  // namespace

class PageBackgroundsGlX11Test : public QObject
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

    void desktopFrostLaysItsTintOnceInOneOpaquePass_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // Pixels of the frost where no column content lies, with the tint and without: the tint
    // is blended over the frost once, as a tint layer over it would be.
    void desktopFrostLaysItsTintOnceInOneOpaquePass()
    {
        QFETCH(bool, dark);
        DesktopScene scene(1440, 900, dark);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->authStateProvider()->enterAsGuest());
        QVERIFY(scene.load());
        if (!Theme::rendererCanBlur())
            QSKIP("no OpenGL renderer on the private display");
        QQuickItem *frost = findItem(scene.window.contentItem(), QStringLiteral("desktopFrost"));
        QVERIFY(frost);
        QTRY_VERIFY(frost->property("item").value<QQuickItem *>());
        auto *frostItem = frost->property("item").value<QQuickItem *>();
        QQuickItem *pass = findShownItem(frostItem, QStringLiteral("frostedBackdrop"));
        QVERIFY(pass);
        QCOMPARE(pass->property("blending").toBool(), false);
        QVERIFY(pass->property("layer").value<QObject *>()->property("enabled").toBool());
        QQuickItem *tintLayer = findItem(scene.window.contentItem(), QStringLiteral("desktopFrostTint"));
        QVERIFY(tintLayer);
        QVERIFY(!tintLayer->isVisible());

        const QColor themeTint = tintLayer->property("color").value<QColor>();
        QCOMPARE(frostItem->property("tint").value<QColor>(), themeTint);
        // The bottom of the task column and of the detail pane: empty with no task chosen.
        const QList<QPoint> spots{{420, 892}, {700, 892}, {1000, 880}, {1400, 892}};
        frostItem->setProperty("tint", QColor(Qt::transparent));
        const QImage bare = backgroundsSettledGrab(scene.window);
        // The theme's tint and a strong one, whose mistakes (none, twice, not premultiplied)
        // show clearly.
        for (const QColor &tint : {themeTint, QColor(200, 30, 60, 140)}) {
            frostItem->setProperty("tint", tint);
            const QImage tinted = backgroundsSettledGrab(scene.window);
            QVERIFY(backgroundsLargestDifference(tinted, bare) > 0);
            for (const QPoint &spot : spots) {
                const QColor under = bare.pixelColor(spot);
                const QColor seen = tinted.pixelColor(spot);
                const double a = tint.alphaF();
                const auto expected = [&](double tintChannel, double underChannel) {
                    return tintChannel * a + underChannel * (1 - a);
                };
                const QString where = QStringLiteral("at %1,%2: %3 over %4 shows %5")
                                          .arg(spot.x())
                                          .arg(spot.y())
                                          .arg(tint.name(QColor::HexArgb), under.name(), seen.name());
                QVERIFY2(std::abs(seen.redF() - expected(tint.redF(), under.redF())) <= 2.5 / 255, qPrintable(where));
                QVERIFY2(std::abs(seen.greenF() - expected(tint.greenF(), under.greenF())) <= 2.5 / 255, qPrintable(where));
                QVERIFY2(std::abs(seen.blueF() - expected(tint.blueF(), under.blueF())) <= 2.5 / 255, qPrintable(where));
            }
        }
    }

    // The phone's home draws its page background from a picture made once; the picture shows
    // the page as painting it anew would (not flipped, not darkened, halos in their corners).
    void phoneHomeBackgroundFromItsPictureLooksAsPainted()
    {
        DesktopScene scene(400, 860);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->authStateProvider()->enterAsGuest());
        scene.addTask(QStringLiteral("报送年度工作总结材料"), kDesktopNow.addDays(2));
        QVERIFY(scene.load());
        if (!Theme::rendererCanBlur())
            QSKIP("no OpenGL renderer on the private display");
        QQuickItem *background = findItem(scene.window.contentItem(), QStringLiteral("mobileShell"));
        QVERIFY(background);
        QVERIFY(background->isVisible());
        QVERIFY(background->property("cachedPicture").toBool());
        QQuickItem *painted = findItem(background, QStringLiteral("pageBackdrop"));
        QVERIFY(painted);
        QVERIFY(painted->property("layer").value<QObject *>()->property("enabled").toBool());

        const QImage fromPicture = backgroundsSettledGrab(scene.window);
        background->setProperty("cachedPicture", false);
        QVERIFY(!painted->property("layer").value<QObject *>()->property("enabled").toBool());
        const QImage paintedAnew = backgroundsSettledGrab(scene.window);
        const int difference = backgroundsLargestDifference(fromPicture, paintedAnew);
        QVERIFY2(difference >= 0 && difference <= 1, qPrintable(QStringLiteral("differs by %1").arg(difference)));
    }
};

LEDRA_QTEST_MAIN(PageBackgroundsGlX11Test)
#include "page_backgrounds_gl_x11_test.moc"
