// The program's open dialog on a desktop where the desktop portal runs: the program asks Qt for
// its portal theme, and the portal's file chooser (another process, here GTK's backend) is what
// shows. Drawn for the gallery; skipped on a machine without a desktop portal installed.
#include "native_file_dialog_scene.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"

class PortalFileDialogX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        NativeFileDialogScene::startDisplay();
        skipReason() = NativeFileDialogScene::startPortal();
        if (skipReason().isEmpty())
            chosenTheme() = NativeFileDialogScene::choosePlatformTheme();
    }

private slots:
    void theOpenDialogIsThePortalsChooser()
    {
        if (!skipReason().isEmpty())
            QSKIP(qPrintable(skipReason()));
        QCOMPARE(chosenTheme(), QStringLiteral("xdgdesktopportal"));
        QVERIFY(QDir().mkpath(screensDir()));

        const NativeFileDialogScene::Shown shown = NativeFileDialogScene::runOpenDialog();
        QVERIFY2(!shown.screen.isNull(), "the portal showed no chooser");
        QVERIFY(shown.desktopsDialog);
        QVERIFY(shown.screen.save(screensDir() + QStringLiteral("/portal-file-dialog.png")));
    }

private:
    static QString &skipReason()
    {
        static QString reason;
        return reason;
    }
    static QString &chosenTheme()
    {
        static QString theme;
        return theme;
    }
};

LEDRA_QTEST_MAIN(PortalFileDialogX11Test)
#include "portal_file_dialog_x11_test.moc"
