// The program's open dialog on an X11 desktop without a desktop portal: the program asks Qt for
// GTK's file chooser, and GTK's chooser is what shows. Drawn for the gallery.
#include "native_file_dialog_scene.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"

class GtkFileDialogX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        NativeFileDialogScene::startDisplay();
        // No session bus: no portal can answer.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        chosenTheme() = NativeFileDialogScene::choosePlatformTheme();
    }

private slots:
    void theOpenDialogIsGtksChooser()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateXDisplay::skipReason()));
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                           + QStringLiteral("/platformthemes/libqgtk3.so")))
            QSKIP("Qt's GTK platform theme is not installed (scripts/install adds qt6-gtk-platformtheme)");
        QCOMPARE(chosenTheme(), QStringLiteral("gtk3"));
        QVERIFY(QDir().mkpath(screensDir()));

        const NativeFileDialogScene::Shown shown = NativeFileDialogScene::runOpenDialog();
        QVERIFY2(!shown.screen.isNull(), "no dialog window came up");
        QVERIFY(shown.desktopsDialog);
        QVERIFY(shown.screen.save(screensDir() + QStringLiteral("/gtk-file-dialog.png")));
    }

private:
    static QString &chosenTheme()
    {
        static QString theme;
        return theme;
    }
};

LEDRA_QTEST_MAIN(GtkFileDialogX11Test)
#include "gtk_file_dialog_x11_test.moc"
