// The program's icon and Qt's own texts in Chinese.
#include "host_window.h"
#include "program_icon.h"
#include "toolkit_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Removes the translators that a test installed and the default locale it set, so that the
// next one starts in English.
class InstalledTranslators
{
public:
    // Runs on every way out of a test, also when an ASSERT or GTEST_SKIP returns early. It finds
    // translators as children of the application object, so one with another parent or none would
    // stay installed.
    ~InstalledTranslators()
    {
        QLocale::setDefault(QLocale::c());
        const QList<QTranslator *> translators = QCoreApplication::instance()->findChildren<QTranslator *>();
        for (QTranslator *translator : translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

// With no translator that knows the text, translate() returns the source text itself, so "Cancel"
// coming back means that no translation is in effect.
QString standardButtonText(const char *text)
{
    return QCoreApplication::translate("QPlatformTheme", text);
}

}  // namespace

TEST(ProgramIcon, IsTheBrandMarkAtEveryDesktopSize)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    QList<int> sides;
    for (const QSize &size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.append(size.width());
    }
    // List equality also compares the order, so the icon must offer its sizes in the order of
    // programIconSizes(), without repeats.
    EXPECT_EQ(sides, programIconSizes());

    // The seal-red square with round corners and the white glyph in its middle.
    const QImage image = icon.pixmap(256, 256).toImage();
    // QIcon may give a smaller pixmap than asked for, and the fixed pixel positions below only fit
    // a side of 256.
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "the corners are rounded";
    // The middle of the top edge, six pixels down: clear of the round corners and above the area
    // searched for the glyph.
    const QColor edge = image.pixelColor(128, 6);
    EXPECT_EQ(edge.alpha(), 255);
    EXPECT_GT(edge.red(), 2 * edge.green());
    EXPECT_GT(edge.red(), 120);
    int white = 0;
    for (int y = 64; y < 192; ++y) {
        for (int x = 64; x < 192; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each pixel adds 0 or 1, over the middle 128 by 128 pixels.
            white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    }
    // Integer division gives 1638, so at least 1639 of the 16384 pixels must be nearly white.
    EXPECT_GT(white, 128 * 128 / 10) << "the glyph is drawn";
}

TEST(ProgramIcon, IsTheIconOfTheProgramsWindow)
{
    HostWindow window;
    ASSERT_TRUE(window.open(QStringLiteral("Ombrel"), QPoint(0, 0), QSize(400, 300)));
    EXPECT_FALSE(window.icon().isNull());
    EXPECT_EQ(window.icon().availableSizes().size(), programIconSizes().size());
    window.close();
}

TEST(ToolkitTranslations, PutQtsOwnTextsInChinese)
{
    InstalledTranslators cleanup;
    // The starting state must be English, or a translator left by another test could make the
    // checks below pass.
    ASSERT_EQ(standardButtonText("Cancel"), QStringLiteral("Cancel"));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("qtbase_zh_CN.qm"))))
        GTEST_SKIP() << "Qt's Chinese translations are not installed (package qt6-translations-l10n)";

    const QStringList installed = installToolkitTranslations();
    EXPECT_TRUE(installed.contains(QStringLiteral("qtbase")));
    EXPECT_TRUE(installed.contains(QStringLiteral("qtdeclarative")));
    // Standard buttons of dialogs, a file dialog's title and a text field's menu entry.
    EXPECT_EQ(standardButtonText("Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(standardButtonText("OK"), QStringLiteral("确定"));
    // Differing from the source text proves a translation without fixing its wording.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
    EXPECT_NE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copy"));
    // A default-constructed QLocale is the default locale, so this checks that the installation
    // changed it too.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);
}

TEST(ToolkitTranslations, AFolderWithoutTheFilesInstallsNothingAndFailsNothing)
{
    InstalledTranslators cleanup;
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_TRUE(installToolkitTranslations(empty.path()).isEmpty());
    EXPECT_EQ(standardButtonText("Cancel"), QStringLiteral("Cancel"));
    // Also fails if a translator that loaded nothing stays behind as a child of the application.
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator *>().isEmpty());
}
