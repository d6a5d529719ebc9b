/*
 * Writes two generated Word files into a temporary home, converts both in one headless soffice run
 * and checks the exit code and the start of each PDF.
 */
#include "core/rules/doc_templates.h"
#include "core/reports/word_export.h"
#include "support/temp_home.h"
#include "support/utf8_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// An assertion that fails here leaves this helper alone and the test goes on. The file is closed
// on return, so its bytes are on disk before soffice starts.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

// An office suite opens what the writer produces: a weekly report and a red-head document
// (with a sign-in table and text pasted with characters XML forbids) convert to PDF.
TEST(DocxLibreOffice, AWeeklyReportAndARedHeadDocumentOpenInAnOfficeSuite)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "soffice is missing: scripts/install installs libreoffice-writer-nogui";

    TempHome home;
    // XML 1.0 has no way to write 0x0B, so it must be removed, while <, > and & need escaping.
    const QString pasted = u8("粘贴") + QChar(0x0B) + u8("的<文字> & \"引号\"");
    const GovDocument weekly{{GovBlockKind::h1, u8("一、本周工作概述")},
                             {GovBlockKind::body, QStringLiteral("\u3000\u3000") + pasted},
                             {GovBlockKind::h1, u8("（一）分项")}};
    writeFile(home.filePath(QStringLiteral("weekly.docx")),
              buildWeeklyDocxBytes(weekly, u8("工作梳理汇总"), u8("（2026年03月02日 — 2026年03月06日）")));
    const DocPlaceholderValues values{{u8("标题"), pasted}, {u8("内容"), pasted + u8("\n第二段")}};
    writeFile(home.filePath(QStringLiteral("redhead.docx")),
              buildTemplateDocxBytes(builtinDocTemplates().at(0).body + u8("\n{{签到表}}"), u8("红头文件"),
                                     u8("红头文件"), values));

    QProcess process;
    // Puts error output into the text that the failure messages below print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Lets the input files be named by their bare names.
    process.setWorkingDirectory(home.path());
    // A profile of its own keeps the run apart from the user's settings and from an office that is
    // already open.
    const QString profile = QUrl::fromLocalFile(home.filePath(QStringLiteral("office-profile"))).toString();
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                            QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                            home.filePath(QStringLiteral("pdf")), QStringLiteral("weekly.docx"),
                            QStringLiteral("redhead.docx")});
    // A guard against a hanging office process, not a timing check.
    ASSERT_TRUE(process.waitForFinished(240'000)) << process.readAll().toStdString();
    const QByteArray output = process.readAll();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();

    // The exit code does not show that both files were converted, so each PDF is opened.
    for (const char *name : {"pdf/weekly.pdf", "pdf/redhead.pdf"}) {
        QFile pdf(home.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << name << ": " << output.toStdString();
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << name;
    }
}
