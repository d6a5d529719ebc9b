#include "platform/qt_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The open and save dialogs open in the documents folder the desktop names, never in the
// pictures one: a Word report saved from the weekly page lands beside the user's other
// documents, and a file to attach is looked for there first.
TEST(QtFileDialogsStart, OpenAndSaveDialogsStartInTheDocumentsFolder)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString documents = config.filePath(QStringLiteral("文档"));
    const QString pictures = config.filePath(QStringLiteral("图片"));
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(pictures));
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\nXDG_PICTURES_DIR=\"%2\"\n").arg(documents, pictures).toUtf8());
    dirs.close();

    const QByteArray kept = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString start = QtFileSaveDialog::startPath(QStringLiteral("工作周报_2026-03-04.docx"));
    const QString openStart = QtFileDialogs::openStartFolder();
    if (kept.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", kept);

    EXPECT_EQ(start, QDir(documents).filePath(QStringLiteral("工作周报_2026-03-04.docx")));
    EXPECT_EQ(openStart, documents);
}
