// Qt's own dialogs, as the program shows them (its file dialogs are Qt's), read in Chinese
// once the host has installed Qt's translations; renders them for the gallery.
#include "toolkit_translations.h"
#include "support/qt_test_main.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class ToolkitDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"))))
            QSKIP("Qt's Chinese translations are not installed (package qt6-translations-l10n)");
        QVERIFY(installToolkitTranslations().contains(QStringLiteral("qtbase")));
        QVERIFY(QDir().mkpath(QStringLiteral(LEDRA_SCREENS_DIR)));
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
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("周报.docx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog(nullptr, QStringLiteral("选择附件"), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.resize(720, 460);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList texts;
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            texts << button->text();
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("取消")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(dialog.grab().save(QStringLiteral(LEDRA_SCREENS_DIR "/qt-file-dialog-zh.png")));
        dialog.close();
    }
};

LEDRA_QTEST_MAIN(ToolkitDialogTest)
#include "toolkit_dialog_test.moc"
