// The program's open dialogs as they show (Qt's own, where the desktop offers none): the
// avatar's "选择图片", the document tools' and the attachments' pickers each name the types
// they are for and end with "所有文件"; the pictures are those the rest of the program takes.
#include "platform/qt_file_dialogs.h"
#include "support/qt_test_main.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

namespace {

struct ShownDialog
{
    QString title;
    QStringList filters;
};

// Opens the picker of that kind and reads the dialog it shows, then cancels it.
ShownDialog pickerShown(PickKind kind)
{
    ShownDialog shown;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        look.stop();
        shown.title = dialog->windowTitle();
        shown.filters = dialog->nameFilters();
        dialog->reject();
    });
    look.start();
    const QFuture<std::optional<PickedFile>> picked = QtFileOpenPicker().pickFile(kind);
    look.stop();
    return shown;
}

}  // namespace

class FilePickerFiltersTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true); }
    void cleanup() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    void everyPickerNamesItsTypesAndOffersEveryFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("the avatar's picture")
            << int(PickKind::images) << QStringLiteral("选择图片")
            << QStringList{QStringLiteral("*.jpg"),  QStringLiteral("*.png"),  QStringLiteral("*.webp"),
                           QStringLiteral("*.tif"),  QStringLiteral("*.tiff"), QStringLiteral("*.heif"),
                           QStringLiteral("*.heic"), QStringLiteral("*.HEIF")};
        QTest::newRow("a document for the document tools")
            << int(PickKind::documents) << QStringLiteral("选择文件")
            << QStringList{QStringLiteral("*.docx"), QStringLiteral("*.pdf"), QStringLiteral("*.txt"),
                           QStringLiteral("*.md")};
        QTest::newRow("an attachment") << int(PickKind::anyFile) << QStringLiteral("选择文件")
                                       << QStringList{QStringLiteral("*.pdf"), QStringLiteral("*.tiff"),
                                                      QStringLiteral("*.heif"), QStringLiteral("*.zip")};
    }

    void everyPickerNamesItsTypesAndOffersEveryFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, patterns);
        const ShownDialog shown = pickerShown(PickKind(kind));
        QCOMPARE(shown.title, title);
        QVERIFY2(shown.filters.size() >= 2, qPrintable(shown.filters.join(QLatin1Char('|'))));
        QCOMPARE(shown.filters.last(), QStringLiteral("所有文件(*)"));
        const QStringList named = shown.filters.first().section(QLatin1Char('('), 1).chopped(1).split(u' ');
        for (const QString &pattern : patterns)
            QVERIFY2(named.contains(pattern), qPrintable(pattern + QStringLiteral(" in ") + shown.filters.first()));
    }
};

LEDRA_QTEST_MAIN(FilePickerFiltersTest)
#include "file_picker_filters_test.moc"
