/*
 * Checks the reading of plain text, Word and PDF files into one result of text, format and
 * optional error sentence. The file name picks the reader, and each reader works under limits on
 * file size, inflated bytes and time. Most inputs are built in memory, among them small packages
 * that inflate hugely, so the limits can be tested without sample files. The last tests cover
 * cancelling and the background version, which reads on the application's thread pool and hands
 * its result back on the calling thread.
 */
#include "core/documents/capped_inflate.h"
#include "core/documents/doc_text_extract.h"
#include "core/documents/pdf_text.h"
#include "support/pdf_fixtures.h"
#include "support/qt_printers.h"
#include "support/wait_for.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QThread>
#include <QThreadPool>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <utility>
#include <vector>

namespace {

const QString kNoTextLayer = QStringLiteral(
    "PDF 没有可提取的文本层（可能是扫描件/图片型 PDF），请改用 docx/txt，或对页面截图后用附件的「识别文字」");

// A ZIP package holding the entries, deflated.
QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>> &entries)
{
    // The buffer holds a complete package only after zip.close(), which writes the central
    // directory, so the data is taken after that. Each entry is closed before the next one opens,
    // because a ZIP being written takes one entry at a time.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QuaZip zip(&buffer);
    EXPECT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto &[name, bytes] : entries) {
        QuaZipFile file(&zip);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        file.write(bytes);
        file.close();
    }
    zip.close();
    return buffer.data();
}

// The prefix w is not declared as a namespace here, so these documents can be read only by a
// reader that matches tag names as plain text.
QByteArray docxOf(const QByteArray &body)
{
    return zipOf({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                  {QStringLiteral("word/document.xml"),
                   "<?xml version=\"1.0\"?><w:document><w:body>" + body + "</w:body></w:document>"}});
}

// A failed read still reports its format and leaves the text empty.
DocTextResult failed(const char *format, const QString &message)
{
    return {QString(), QString::fromLatin1(format), message};
}

TEST(DocTextExtractTest, TheNameChoosesTheReaderWhateverItsCase)
{
    EXPECT_EQ(extractDocText(QStringLiteral("plan.markdown"), "# 计划").format, QStringLiteral("md"));
    EXPECT_EQ(extractDocText(QStringLiteral("a.MD"), "# 计划").format, QStringLiteral("md"));
    // An extension without a reader of its own is read as plain text.
    EXPECT_EQ(extractDocText(QStringLiteral("list.csv"), "a,b,c").format, QStringLiteral("txt"));
    const DocTextResult word =
        extractDocText(QStringLiteral("Notes.DOCX"), docxOf("<w:p><w:r><w:t>正文</w:t></w:r></w:p>"));
    EXPECT_EQ(word, (DocTextResult{QStringLiteral("正文"), QStringLiteral("docx"), std::nullopt}));
    EXPECT_TRUE(word.ok());
    // These four bytes are not a readable PDF, but the format comes from the name alone and is set
    // even when reading fails.
    EXPECT_EQ(extractDocText(QStringLiteral("Scan.PDF"), "%PDF").format, QStringLiteral("pdf"));
}

TEST(DocTextExtractTest, PlainTextIsDecodedLenientlyAndRefusedWhenItIsBinary)
{
    const QString notText = QStringLiteral("不是文本文件：请选择 txt / md / docx / pdf");
    // The explicit length keeps the zero byte in the data; as a plain literal the array would end
    // at it. The zero byte marks this file as binary, the ZIP signature the next one.
    EXPECT_EQ(extractDocText(QStringLiteral("a.txt"), QByteArray("abc\0def", 7)), failed("txt", notText));
    EXPECT_EQ(extractDocText(QStringLiteral("a.md"), "PK\x03\x04rest"), failed("md", notText));
    // Three bytes are decoded whatever they hold.
    const DocTextResult tiny = extractDocText(QStringLiteral("a.txt"), QByteArray("a\0b", 3));
    EXPECT_EQ(tiny.text, QString::fromUtf8(QByteArray("a\0b", 3)));
    EXPECT_EQ(tiny.error, std::nullopt);

    // Each of the two invalid bytes becomes its own replacement character, and the trailing spaces
    // stay, so the text is not trimmed.
    const DocTextResult broken = extractDocText(QStringLiteral("a.txt"), "ab\xFF\xFEz  ");
    EXPECT_EQ(broken.text, QStringLiteral("ab\uFFFD\uFFFDz  "));
    EXPECT_EQ(extractDocText(QStringLiteral("a.txt"), " \n\t "), failed("txt", QStringLiteral("文档内容为空")));
    // Text beyond 120,000 characters is cut off rather than refused.
    EXPECT_EQ(extractDocText(QStringLiteral("a.txt"), QByteArray(130'000, 'x')).text.size(), 120'000);
}

TEST(DocTextExtractTest, PlainTextWithAByteOrderMarkIsReadInItsEncoding)
{
    const QString words = QStringLiteral("请于3月20日前报送总结");
    // A new encoder is made for each call because it writes the byte order mark only at the start
    // of its output.
    const auto utf16 = [&words](QStringEncoder::Encoding order) {
        QStringEncoder encoder(order, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(words));
    };
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    // In UTF-16 the digits in this sentence contain zero bytes, which would look binary, so the
    // mark has to be recognised before that test. The mark itself does not appear in the text.
    const Case cases[] = {
        {utf16(QStringEncoder::Utf16LE), words},
        {utf16(QStringEncoder::Utf16BE), words},
        {"\xEF\xBB\xBF" + words.toUtf8(), words},
        // A last byte without its partner is replaced, not dropped silently.
        {utf16(QStringEncoder::Utf16LE) + "A", words + QChar(QChar::ReplacementCharacter)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(extractDocText(QStringLiteral("notice.txt"), c.bytes),
                  (DocTextResult{c.text, QStringLiteral("txt"), std::nullopt}));
    }
}

TEST(DocTextExtractTest, AWordDocumentGivesOneLinePerParagraphWithEntitiesDecodedOnce)
{
    // The properties element begins with the same letters as a paragraph tag and must not open
    // one. Runs join without a separator, the blank paragraph leaves no empty line, and a space
    // before the bracket of the closing tag is allowed. The doubly escaped "lt" loses one level
    // only and comes out as an entity, not as a bracket.
    const QByteArray body = "<w:p w:rsidR=\"1\"><w:pPr><w:jc/></w:pPr><w:r><w:t>A</w:t></w:r>"
                            "<w:r><w:t xml:space=\"preserve\"> B</w:t></w:r></w:p>\n"
                            "<w:p><w:r><w:t>&amp;lt;</w:t></w:r></w:p>"
                            "<w:p><w:r><w:t>   </w:t></w:r></w:p>"
                            "<w:p><w:r><w:t>&#x4E2D;&#25991;&quot;&apos;&gt;</w:t></w:r></w:p >";
    EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), docxOf(body)).text, QStringLiteral("A B\n&lt;\n中文\"'>"));
}

TEST(DocTextExtractTest, BrokenWordDocumentsGetTheirSentences)
{
    EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), "not a zip at all"),
              failed("docx", QStringLiteral("不是有效的 docx 文档（可能已损坏或为 doc 旧格式）")));
    // The package itself is valid, but the part's name differs in the case of one letter, and the
    // lookup is exact.
    EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), zipOf({{QStringLiteral("word/Document.xml"), "<w:p/>"}})),
              failed("docx", QStringLiteral("docx 缺少正文部件（word/document.xml）")));
    EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), docxOf("<w:p><w:r><w:t> </w:t></w:r></w:p><w:tbl/>")),
              failed("docx", QStringLiteral("docx 中未提取到文字")));
}

TEST(DocTextExtractTest, AReferenceToNoCharacterIsLeftOutAndTheRestOfTheDocumentIsRead)
{
    struct Case
    {
        QByteArray run;
        QString text;
    };
    // The first four are a number past the last code point, digits that are not hexadecimal, a
    // number too large for an integer, and a surrogate half; each vanishes without a replacement
    // character. With an "x" but no digits the reference is dropped too, while with neither it
    // stays as text. The emoji needs two QChars, hence fromUcs4.
    const Case cases[] = {
        {"前&#x110000;后", QStringLiteral("前后")},
        {"前&#xZZZZ;后", QStringLiteral("前后")},
        {"前&#99999999999999999999999999;后", QStringLiteral("前后")},
        {"前&#xD800;后", QStringLiteral("前后")},
        {"前&#x;后&#;", QStringLiteral("前后&#;")},
        // Each reference is decoded once: an escaped ampersand before "lt;" stays text.
        {"&#38;lt; &amp;gt; &#x1F600;", QStringLiteral("&lt; &gt; ") + QString::fromUcs4(U"\U0001F600", 1)},
    };
    for (const Case &c : cases) {
        // The second paragraph shows that a bad reference does not end the reading.
        const QByteArray body = "<w:p><w:r><w:t>" + c.run + "</w:t></w:r></w:p><w:p><w:r><w:t>第二段</w:t></w:r></w:p>";
        EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), docxOf(body)).text, c.text + QStringLiteral("\n第二段"))
            << c.run.toStdString();
    }
}

TEST(DocTextExtractTest, AWordDocumentWhosePartInflatesHugelyIsReadOnlyUpToTheCap)
{
    // About 40 MB of paragraphs from a package of a few hundred kilobytes.
    QByteArray body = "<w:p><w:r><w:t>开头</w:t></w:r></w:p>";
    // The cap falls within these spaces, so the closing paragraph is never inflated. Reaching it
    // is not an error: the text found so far is returned.
    body += QByteArray(40 * 1024 * 1024, ' ');
    body += "<w:p><w:r><w:t>beyond the cap</w:t></w:r></w:p>";
    const QByteArray bomb = docxOf(body);
    ASSERT_LT(bomb.size(), 1024 * 1024);
    const DocTextResult result = extractDocText(QStringLiteral("bomb.docx"), bomb);
    EXPECT_EQ(result.text, QStringLiteral("开头"));
}

TEST(DocTextExtractTest, WordXmlFullOfUnclosedElementsIsReadInOnePass)
{
    // Each unclosed opening would send a backtracking search to the end of the part again.
    const QByteArray unclosed = "<w:p><w:r><w:t>标题</w:t></w:r></w:p>" + QByteArray("<w:p><w:t>").repeated(200'000);
    EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), docxOf(unclosed)).text, QStringLiteral("标题"));
    // These openings lack even their closing bracket. They fill about a million bytes, so
    // searching to the end from each of the 200,000 would take some 100 billion steps, and the
    // test would seem to hang instead of failing.
    const QByteArray noTagEnd = "<w:p><w:t>开头</w:t></w:p>" + QByteArray("<w:p ").repeated(200'000);
    EXPECT_EQ(extractDocText(QStringLiteral("a.docx"), docxOf(noTagEnd)).text, QStringLiteral("开头"));
}

TEST(PdfTextTest, AShownStringComesOutWithTheLineBreakOfET)
{
    const QByteArray content = "BT /F1 12 Tf 72 712 Td (Hello) Tj ET";
    // The same content is read raw and compressed, and both must give the same text. The leading
    // line break comes from Td and the trailing one from ET.
    for (const QByteArray &stream : {content, zlibStream(content)}) {
        const DocTextResult result = extractDocText(QStringLiteral("a.pdf"), pdfOf({stream}));
        EXPECT_EQ(result, (DocTextResult{QStringLiteral("\nHello\n"), QStringLiteral("pdf"), std::nullopt}));
    }
}

TEST(PdfTextTest, ContentOperatorsWriteTheirStrings)
{
    struct Case
    {
        QByteArray content;
        QString text;
    };
    // Numbers between the strings of an array are ignored and nested arrays are flattened. T* and
    // TD write a line break, and the two quote operators write one before their string. An
    // operator that shows no text discards the strings waiting before it, so they do not leak into
    // the next Tj. Input that ends inside a string or right after an opening bracket keeps the
    // text already shown.
    const Case cases[] = {
        {"[(Wor) -120 (ld)] TJ", QStringLiteral("World")},
        {"(a) Tj (b) Tj", QStringLiteral("ab")},
        {"(x) '", QStringLiteral("\nx")},
        {"10 20 (y) \"", QStringLiteral("\ny")},
        {"(lost)\nTj", QString()},
        {"(a) Tj T* (b) Tj TD", QStringLiteral("a\nb\n")},
        {"<< /Type /X >> (k) Tj", QStringLiteral("k")},
        {"[(a) [(b)] <<>> (c)] TJ", QStringLiteral("abc")},
        {"(dropped) Tf (kept) Tj", QStringLiteral("kept")},
        {"(unclosed", QString()},
        {"(a) Tj <", QStringLiteral("a")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(collectPdfText(c.content), c.text) << c.content.toStdString();
}

TEST(PdfTextTest, StringsDecodeTheirEscapesAndEncodings)
{
    struct Case
    {
        QByteArray content;
        QString text;
    };
    // An odd hex digit at the end is padded with zero: 414 is read as 41 40, "A@". Octal escapes
    // give bytes: three that form valid UTF-8 become one character, while a lone 351 is read as
    // Latin-1. An escape takes at most three octal digits, so \0612 is "1" followed by a plain
    // "2". The value 777 is 511, more than a byte, and is kept as that code point.
    const Case cases[] = {
        {"<FEFF4E2D6587> Tj", QStringLiteral("中文")},
        {"<FFFE 4E2D> Tj", QStringLiteral("中")},
        {"<4E2D> Tj", QStringLiteral("中")},
        {"<41 42> Tj", QStringLiteral("AB")},
        {"<414> Tj", QStringLiteral("A@")},
        {"<41> Tj", QStringLiteral("A")},
        {"<> Tj", QString()},
        {"(\\344\\270\\255) Tj", QStringLiteral("中")},
        {"(caf\\351) Tj", QStringLiteral("caf\u00E9")},
        {"(a\\(b\\)c\\\\) Tj", QStringLiteral("a(b)c\\")},
        {"(x(y)z) Tj", QStringLiteral("x(y)z")},
        {"(1\\n2\\t3\\q) Tj", QStringLiteral("1\n2\t3q")},
        {"(\\0612) Tj", QStringLiteral("12")},
        {"(\\777) Tj", QString(QChar(char16_t(0777)))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(collectPdfText(c.content), c.text) << c.content.toStdString();
}

TEST(PdfTextTest, TheStreamScanKeepsWhatItCanRead)
{
    // "endstream" and names ending in "stream" do not open a stream; an unterminated last
    // stream is dropped; the pieces are joined by line breaks.
    QByteArray pdf = pdfOf({"BT (one) Tj ET", "BT (two) Tj ET"});
    pdf += "/Substream 5\n9 0 obj\nstream\nBT (lost) Tj ET";
    const DocTextResult result = extractDocText(QStringLiteral("a.pdf"), pdf);
    // The blank line arises from two breaks: the one that ET wrote at the end of the first stream
    // and the one that joins the pieces.
    EXPECT_EQ(result.text, QStringLiteral("one\n\ntwo\n"));
}

TEST(PdfTextTest, UnreadablePdfsGetTheirSentences)
{
    EXPECT_EQ(extractDocText(QStringLiteral("a.pdf"), "%PDF"),
              failed("pdf", QStringLiteral("不是有效的 PDF 文件（可能已损坏）")));
    EXPECT_EQ(extractDocText(QStringLiteral("a.pdf"), "<html>not a pdf</html>"),
              failed("pdf", QStringLiteral("不是有效的 PDF 文件（可能已损坏）")));
    // One stream has only drawing operators and the other only unprintable bytes. The file is a
    // valid PDF, so the answer points to the missing text layer instead of calling it damaged.
    const QByteArray imageOnly = pdfOf({"q 595 0 0 842 0 0 cm /Im1 Do Q", zlibStream(QByteArray(4096, '\x7f'))});
    EXPECT_EQ(extractDocText(QStringLiteral("scan.pdf"), imageOnly), failed("pdf", kNoTextLayer));
    // Three of the five characters lie in the private use area, where a font's own glyphs have no
    // general meaning. The whole text is refused, although "ab" could be read.
    const QByteArray privateGlyphs = pdfOf({"BT <FEFFE001E002E003> Tj (ab) Tj ET"});
    EXPECT_EQ(extractDocText(QStringLiteral("font.pdf"), privateGlyphs),
              failed("pdf", QStringLiteral("该 PDF 的字体编码不支持直接提取文字，请转换为 docx/txt 后再试")));
}

TEST(PdfTextTest, AStreamThatInflatesHugelyIsReadOnlyUpToTheCap)
{
    QByteArray content = "BT (start) Tj ET\n";
    // As in the Word test, the cap falls within the spaces: the first text block is kept, the last
    // is never reached, and no error is reported.
    content += QByteArray(64 * 1024 * 1024, ' ');
    content += "BT (beyond the cap) Tj ET";
    const QByteArray bomb = zlibStream(content);
    ASSERT_LT(bomb.size(), 1024 * 1024);
    EXPECT_EQ(extractDocText(QStringLiteral("bomb.pdf"), pdfOf({bomb})).text, QStringLiteral("start\n"));
}

TEST(CappedInflateTest, InflatingStopsAtTheCapAndRefusesWhatIsNotAZlibStream)
{
    const QByteArray data(1'000'000, 'a');
    EXPECT_EQ(inflateZlibCapped(zlibStream(data), 2'000'000), data);
    // Reaching the cap gives exactly that many bytes as a success, so a caller cannot tell from
    // the result whether more would have followed.
    EXPECT_EQ(inflateZlibCapped(zlibStream(data), 1'000), QByteArray(1'000, 'a'));
    EXPECT_EQ(inflateZlibCapped("plain text, not compressed", 1'000), std::nullopt);
    // A stream cut short is not a stream.
    EXPECT_EQ(inflateZlibCapped(zlibStream("some words to squeeze").chopped(6), 1'000), std::nullopt);
}

TEST(DocTextBudgetTest, APdfOfManySmallBombStreamsEndsWithTheBudgetSentence)
{
    DocTextBudget budget;
    // The streams would inflate to 200 MB in all, so a total of 8 MB runs out after about eight of
    // them. No single stream exceeds it, which shows that the sum is counted.
    budget.maxInflatedTotal = 8 * 1024 * 1024;
    // Two hundred streams of a few hundred bytes that each inflate to a megabyte.
    const QByteArray bombs = bombPdf(200, 1024 * 1024);
    ASSERT_LT(bombs.size(), 512 * 1024);
    EXPECT_EQ(extractDocText(QStringLiteral("bombs.pdf"), bombs, budget), failed("pdf", kDocTextOverBudget));

    // Text found before the budget ran out is kept, as when the collected text reaches its cap.
    const QByteArray textFirst = bombPdf(200, 1024 * 1024, {"BT (first page) Tj ET"});
    EXPECT_EQ(extractDocText(QStringLiteral("report.pdf"), textFirst, budget).text, QStringLiteral("first page\n"));
}

TEST(DocTextBudgetTest, EveryReaderRefusesWhatPassesItsBudget)
{
    const QByteArray paragraph = "<w:p><w:r><w:t>正文</w:t></w:r></w:p>";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        DocTextBudget budget;
        const char *format;
    };
    // The first number bounds the file's size, the second the bytes inflated in all, and the third
    // the time. The Word document has 1000 paragraphs of 39 bytes, about 39,000 bytes, so it
    // passes the size limit and fails at 16 KB of inflated data.
    const Case cases[] = {
        {"big.txt", QByteArray(2048, 'x'), {1024}, "txt"},
        {"big.md", QByteArray(2048, 'x'), {1024}, "md"},
        {"big.docx", docxOf(paragraph.repeated(1000)), {1024 * 1024, 16 * 1024}, "docx"},
        {"big.pdf", pdfOf({"BT (a) Tj ET"}), {16}, "pdf"},
        // No time at all: the PDF reader stops before its first stream.
        {"slow.pdf", pdfOf({"BT (a) Tj ET"}), {1024, 1024, std::chrono::milliseconds(0)}, "pdf"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(extractDocText(QString::fromLatin1(c.name), c.bytes, c.budget), failed(c.format, kDocTextOverBudget))
            << c.name;
    }
    // Within its budget the same Word document is read.
    EXPECT_TRUE(extractDocText(QStringLiteral("a.docx"), docxOf(paragraph.repeated(1000))).ok());
}

TEST(DocTextBudgetTest, AReaderStopsAtTheFirstCheckAfterItIsCancelled)
{
    std::vector<QByteArray> pages(50, "BT (page) Tj ET");
    int asked = 0;
    // The callback says yes only on its third call, so a count of exactly three shows that the
    // reader neither went on nor asked again. Text from pages already read is dropped, unlike when
    // the budget runs out.
    const DocTextResult result =
        extractDocText(QStringLiteral("long.pdf"), pdfOf(pages), {}, [&asked] { return ++asked == 3; });
    EXPECT_EQ(result, failed("pdf", QStringLiteral("已取消读取文档")));
    EXPECT_EQ(asked, 3);
}

TEST(DocTextBudgetTest, ReadingInTheBackgroundGivesTheSameResultOnTheUiThread)
{
    QThread *ui = QThread::currentThread();
    const QByteArray pdf = pdfOf({"BT (Hello) Tj ET"});
    QThread *continuedOn = nullptr;
    // The continuation is attached without a context object, so Qt runs it on the thread that
    // finishes the future, or at once if it has already finished. Seeing the UI thread here means
    // that the result is handed over there.
    const QFuture<DocTextResult> read =
        extractDocTextInBackground(QStringLiteral("a.pdf"), pdf).then([&continuedOn](const DocTextResult &text) {
            continuedOn = QThread::currentThread();
            return text;
        });
    EXPECT_EQ(waitFor(read), extractDocText(QStringLiteral("a.pdf"), pdf));
    EXPECT_EQ(continuedOn, ui);
}

TEST(DocTextBudgetTest, AReadUnderWayOnTheApplicationsPoolStopsWhenCancelled)
{
    QThread *ui = QThread::currentThread();
    QThreadPool &pool = *QThreadPool::globalInstance();
    // The pool has to be idle first, because the count of one active thread below is taken as the
    // sign that this read has started.
    ASSERT_TRUE(pool.waitForDone(60'000));
    // Hundreds of streams that each inflate to the per-stream cap: minutes of work without the
    // cancel, which the reader notices within a stream.
    DocTextBudget endless;
    // Half of the largest value is out of reach here and still leaves room to add another stream's
    // size without overflow. With an hour of time as well, only the cancel can end the read early.
    endless.maxInflatedTotal = std::numeric_limits<qsizetype>::max() / 2;
    endless.maxTime = std::chrono::hours(1);
    QFuture<DocTextResult> endlessRead =
        extractDocTextInBackground(QStringLiteral("bombs.pdf"), bombPdf(300, DocTextLimits::maxInflated), endless);
    int toldCancelled = 0;
    QThread *toldOn = nullptr;
    // Attached before the cancel so that the chain is in place when it happens. The handler writes
    // to local variables by reference, so the test must wait for this future before it returns.
    const QFuture<void> told = endlessRead.then([](const DocTextResult &) {}).onCanceled([&] {
        ++toldCancelled;
        toldOn = QThread::currentThread();
    });
    // Cancelling before the read has begun would only show that a queued task can be dropped, not
    // that a running one stops.
    ASSERT_TRUE(spinUntil([&pool] { return pool.activeThreadCount() == 1; })) << "the read is not on the pool";
    endlessRead.cancel();
    // The cancelled future alone does not show that the work has ended; the pool becoming idle
    // within a minute does.
    EXPECT_TRUE(pool.waitForDone(60'000));
    waitFor(told);
    settleWorkers();
    EXPECT_TRUE(endlessRead.isCanceled());
    // A cancelled read delivers no result, not even one with the cancel sentence, so callers learn
    // of it only through onCanceled, which ran once and on the UI thread.
    EXPECT_EQ(endlessRead.resultCount(), 0);
    EXPECT_EQ(toldCancelled, 1);
    EXPECT_EQ(toldOn, ui);
}

}  // namespace
