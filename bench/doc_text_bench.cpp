// A timed run of the document reader over PDFs made only of small streams that each inflate
// to the per-stream cap, at the given file sizes in KB (default 656 and 32768), with the
// default budget: each run should end within the budget's time with its sentence.
//   build-bench/bench/doc_text_bench
//   build-bench/bench/doc_text_bench 100000
#include "core/documents/doc_text_extract.h"
#include "support/pdf_fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<qsizetype> sizesKb;
    for (const QString &argument : app.arguments().mid(1))
        sizesKb << argument.toLongLong();
    if (sizesKb.isEmpty())
        sizesKb = {656, 32 * 1024};

    const qsizetype streamBytes = zlibStream(QByteArray(DocTextLimits::maxInflated, ' ')).size();
    for (const qsizetype kb : sizesKb) {
        const QByteArray pdf = bombPdf(int(kb * 1024 / streamBytes) + 1, DocTextLimits::maxInflated);
        QElapsedTimer timer;
        timer.start();
        const DocTextResult result = extractDocText(QStringLiteral("bombs.pdf"), pdf);
        std::printf("%lld KB: %lld ms, %s\n", static_cast<long long>(pdf.size() / 1024),
                    static_cast<long long>(timer.elapsed()), qPrintable(result.error.value_or(QStringLiteral("text"))));
    }
    return 0;
}
