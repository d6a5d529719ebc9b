// Qt's own dialogs, as the program shows them where the desktop offers no file dialog of its
// own, read in Chinese once the host has installed Qt's translations: the buttons, and the file
// list's types, sizes and dates. Renders them for the gallery.
#include "platform/qt_file_dialogs.h"
#include "toolkit_translations.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class ToolkitDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so a machine without the translation file
        // reports a skip and not a row of failures.
        if (!QFile::exists(
                QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"))))
            QSKIP("Qt's Chinese translations are not installed (package qt6-translations-l10n)");
        // The tests below rely on this installation: the translators must be in place before a
        // dialog creates its texts.
        QVERIFY(installToolkitTranslations().contains(QStringLiteral("qtbase")));
        // mkpath also succeeds if the folder is already there, so repeated runs work.
        QVERIFY(QDir().mkpath(screensDir()));
    }

    void standardButtonsReadInChinese()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    }

    void theFileDialogReadsInChinese()
    {
        // A folder of its own makes the list predictable: one subfolder and one file, both removed
        // with the QTemporaryDir.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("资料")));
        QFile file(folder.filePath(QStringLiteral("周报.docx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The known size of 3000 bytes is what the size column is checked against further down.
        file.write(QByteArray(3000, 'x'));
        file.close();
        QFileDialog dialog(nullptr, QStringLiteral("选择附件"), folder.path());
        // Without this option Qt may hand over to the desktop's dialog, which has no child widgets
        // to search.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The detail view is the one with the size, type and date columns read below.
        dialog.setViewMode(QFileDialog::Detail);
        QtFileDialogs::prepare(dialog);
        dialog.resize(760, 460);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Buttons and labels go into one list, which also serves as the message when a check
        // fails.
        QStringList texts;
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            texts << button->text();
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("取消")), qPrintable(texts.join(QLatin1Char('|'))));
        // Looked for separately, because one translated "取消" would not rule out another button
        // left in English.
        QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(QLatin1Char('|'))));

        // The list as it reads: name, size, type, date.
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        QAbstractItemModel *rows = list->model();
        // Qt's file system model fills in the background, so the rows are awaited. The root index
        // is asked for anew at each try.
        QVERIFY(QTest::qWaitFor([&] { return rows->rowCount(list->rootIndex()) == 2; }));
        // Keyed by the name in the first column, so the checks do not depend on the sort order.
        QHash<QString, QStringList> shown;
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << rows->index(row, column, list->rootIndex()).data().toString();
            shown.insert(cells.first(), cells);
        }
        // Size and date are expected in the form QLocale itself gives for Chinese, so the test
        // holds no fixed wording that could differ between Qt releases.
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        const QFileInfo report(file.fileName());
        QCOMPARE(shown.value(QStringLiteral("资料")).value(2), QStringLiteral("文件夹"));
        QCOMPARE(shown.value(QStringLiteral("周报.docx")).value(1), chinese.formattedDataSize(3000));
        // The expected date is the file's own modification time read from disk, not the time of
        // the test.
        QCOMPARE(shown.value(QStringLiteral("周报.docx")).value(3),
                 chinese.toString(report.lastModified(), QLocale::ShortFormat));
        const QString everything = shown.value(QStringLiteral("资料")).join(QLatin1Char('|')) + QLatin1Char('|')
                                   + shown.value(QStringLiteral("周报.docx")).join(QLatin1Char('|'));
        // The match is case-sensitive and finds parts of words, so the names of the test files
        // must not contain any of these either.
        const QRegularExpression english(
            QStringLiteral("Folder|bytes|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"));
        QVERIFY2(!english.match(everything).hasMatch(), qPrintable(everything));
        QVERIFY(dialog.grab().save(screensDir() + QStringLiteral("/qt-file-dialog-zh.png")));
        dialog.close();
    }
};

LEDRA_QTEST_MAIN(ToolkitDialogTest)
#include "toolkit_dialog_test.moc"
