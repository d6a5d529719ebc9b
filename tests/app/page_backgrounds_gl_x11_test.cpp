// The shells' window-sized backgrounds as the OpenGL renderer draws them (the other screen
// tests run the software renderer, which draws neither the frost nor cached pictures): the
// program runs on Qt's xcb platform against a private Xvfb display with Mesa's software
// OpenGL. The desktop frost is one picture made at a quarter of the window's size and drawn as
// a mesh of its colours; it looks as the full-size blur of the page and lays its tint over the
// blur exactly once; the phone's
// page background drawn from its cached picture looks as when painted anew.
#include "desktop_scene.h"
#include "pages/shell/home/guest_guide_state.h"
#include "private_x_display.h"
#include "support/qt_test_main.h"

#include <QImage>
#include <QQmlComponent>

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
        // The step between two pictures compared: the backgrounds are drawn by the GPU, so
        // only the pictures themselves tell that they have come to rest.
        QTest::qWait(100);
        QImage next = window.grabWindow();
        if (backgroundsLargestDifference(last, next) == 0)
            return next;
        last = next;
    }
    return last;
}

// The desktop shell in the scene's window for a guest past the first-run guide.
bool backgroundsLoadGuestDesktop(DesktopScene &scene)
{
    scene.prefs.setBool(GuestGuideState::kDonePreference, true);
    waitFor(scene.container->account().authStateProvider()->enterAsGuest());
    return scene.load();
}

// The desktop shell's frost (the item its frost loader made), or null.
QQuickItem *backgroundsDesktopFrost(DesktopScene &scene)
{
    QQuickItem *frost = findItem(scene.window.contentItem(), QStringLiteral("desktopFrost"));
    if (!frost || !QTest::qWaitFor([&] { return frost->property("item").value<QQuickItem *>() != nullptr; }))
        return nullptr;
    auto *frostItem = frost->property("item").value<QQuickItem *>();
    return frostItem->objectName() == QLatin1String("frostedBackdrop") ? frostItem : nullptr;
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

    void desktopFrostLaysItsTintOnceOverOnePicture_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The frost is one picture at a quarter of the window's size with nothing drawn under it;
    // pixels of the frost where no column content lies, with the tint and without: the tint is
    // blended over the frost once, as a tint layer over it would be.
    void desktopFrostLaysItsTintOnceOverOnePicture()
    {
        QFETCH(bool, dark);
        DesktopScene scene(1440, 900, dark);
        QVERIFY(backgroundsLoadGuestDesktop(scene));
        if (!Theme::rendererCanBlur())
            QSKIP("no OpenGL renderer on the private display");
        QQuickItem *frostItem = backgroundsDesktopFrost(scene);
        QVERIFY(frostItem);
        QTRY_COMPARE(frostItem->property("pictureSize").toSize(), QSize(360, 225));
        QVERIFY(frostItem->isVisible());
        // No capture or blur pass kept under it, and the painted page it covers is not drawn.
        QVERIFY(frostItem->childItems().isEmpty());
        QQuickItem *shell = findItem(scene.window.contentItem(), QStringLiteral("desktopShell"));
        QVERIFY(shell);
        QQuickItem *painted = findItem(shell, QStringLiteral("pageBackdrop"));
        QVERIFY(painted);
        QVERIFY(!painted->isVisible());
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
                QVERIFY2(std::abs(seen.greenF() - expected(tint.greenF(), under.greenF())) <= 2.5 / 255,
                         qPrintable(where));
                QVERIFY2(std::abs(seen.blueF() - expected(tint.blueF(), under.blueF())) <= 2.5 / 255,
                         qPrintable(where));
            }
        }
    }

    // The frost taken out of the window and put back (its scene graph node made anew, with no
    // new size or look) draws again as before.
    void desktopFrostDrawsAgainWhenItsNodeIsMadeAnew()
    {
        DesktopScene scene(1440, 900, false);
        QVERIFY(backgroundsLoadGuestDesktop(scene));
        if (!Theme::rendererCanBlur())
            QSKIP("no OpenGL renderer on the private display");
        QQuickItem *frostItem = backgroundsDesktopFrost(scene);
        QVERIFY(frostItem);
        QTRY_VERIFY(frostItem->property("hasPicture").toBool());
        const QImage before = backgroundsSettledGrab(scene.window);
        QQuickItem *place = frostItem->parentItem();
        QVERIFY(place);
        frostItem->setParentItem(nullptr);
        // Without it the window's own colour shows where no column content lies.
        QVERIFY(backgroundsLargestDifference(backgroundsSettledGrab(scene.window), before) > 8);
        frostItem->setParentItem(place);
        QCOMPARE(backgroundsLargestDifference(backgroundsSettledGrab(scene.window), before), 0);
    }

    void desktopFrostLooksAsTheFullSizeBlurOfThePage_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("resizedTo");
        QTest::newRow("light") << false << QSize();
        QTest::newRow("dark") << true << QSize();
        QTest::newRow("light, resized") << false << QSize(1287, 803);
        QTest::newRow("dark, resized") << true << QSize(1366, 768);
    }

    // The shell's frost, made at a quarter of the size and drawn as a mesh, against the page
    // background blurred at full size by the renderer itself (the glass surfaces' blur chain
    // over the painted page, with the same deviation, saturation and tint), over the whole
    // window with the columns hidden. The dark cases start light and switch, the resized ones
    // start at 1440 x 900: the frost is made anew for the theme and the size it shows.
    void desktopFrostLooksAsTheFullSizeBlurOfThePage()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, resizedTo);
        DesktopScene scene(1440, 900, false);
        QVERIFY(backgroundsLoadGuestDesktop(scene));
        if (!Theme::rendererCanBlur())
            QSKIP("no OpenGL renderer on the private display");
        QQuickItem *frostItem = backgroundsDesktopFrost(scene);
        QVERIFY(frostItem);
        QTRY_VERIFY(frostItem->property("hasPicture").toBool());
        if (dark) {
            backgroundsSettledGrab(scene.window);
            Theme::of(&scene.engine)->setDark(true);
        }
        QSize size(1440, 900);
        if (resizedTo.isValid()) {
            backgroundsSettledGrab(scene.window);
            size = resizedTo;
            scene.window.resize(size);
            // The scene's items have the window's size set, not bound.
            for (QQuickItem *layer : scene.window.contentItem()->childItems())
                layer->setSize(QSizeF(size));
            QTRY_COMPARE(frostItem->property("pictureSize").toSize(),
                         QSize((size.width() + 3) / 4, (size.height() + 3) / 4));
        }
        QQuickItem *sideNav = findItem(scene.window.contentItem(), QStringLiteral("side-nav"));
        QVERIFY(sideNav);
        sideNav->parentItem()->setVisible(false);
        const QImage frost = backgroundsSettledGrab(scene.window);

        QQmlComponent component(&scene.engine);
        component.setData(R"(
            import QtQuick
            import Ledra
            Item {
                id: reference
                property color tint: "transparent"
                AppPageBackground { id: page; anchors.fill: parent }
                Loader {
                    anchors.fill: parent
                    source: "qrc:/qt/qml/Ledra/design_system/GlassBackdropBlur.qml"
                    onLoaded: {
                        item.backdrop = page.backdrop;
                        item.sigma = 11;
                        item.coversBackdrop = true;
                        item.saturation = Theme.palette.glassSaturation;
                        item.tint = Qt.binding(() => reference.tint);
                    }
                }
            })",
                          QUrl());
        std::unique_ptr<QQuickItem> reference(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(reference, qPrintable(component.errorString()));
        reference->setProperty("tint", frostItem->property("tint"));
        reference->setParentItem(scene.window.contentItem());
        reference->setSize(QSizeF(size));
        reference->setZ(10000);
        const QImage fullSize = backgroundsSettledGrab(scene.window);
        QCOMPARE(fullSize.size(), size);

        // The reference is not flat: the page's gradient and halos show through it.
        QVERIFY(backgroundsLargestDifference(fullSize.copy(0, 0, 1, 1).scaled(fullSize.size()), fullSize) >= 8);
        const int difference = backgroundsLargestDifference(frost, fullSize);
        QVERIFY2(difference >= 0 && difference <= 3, qPrintable(QStringLiteral("differs by %1").arg(difference)));
    }

    // The phone's home draws its page background from a picture made once; the picture shows
    // the page as painting it anew would (not flipped, not darkened, halos in their corners).
    void phoneHomeBackgroundFromItsPictureLooksAsPainted()
    {
        DesktopScene scene(400, 860);
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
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
