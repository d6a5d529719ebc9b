#pragma once

// PDF files built in the tests: pages whose content streams are given, and PDFs made of many
// small streams that inflate hugely.

#include <QByteArray>

#include <vector>

// A zlib stream of the bytes (qCompress puts a four-byte length before it).
inline QByteArray zlibStream(const QByteArray &bytes)
{
    return qCompress(bytes).mid(4);
}

// A PDF whose page content streams are the given bytes, each as its own object.
inline QByteArray pdfOf(const std::vector<QByteArray> &streams)
{
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    int object = 1;
    for (const QByteArray &stream : streams) {
        pdf += QByteArray::number(object++) + " 0 obj\n<< /Length " + QByteArray::number(stream.size())
               + " >>\nstream\r\n" + stream + "\nendstream\nendobj\n";
    }
    return pdf + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

// A PDF of `count` compressed streams that each inflate to `inflatedEach` blanks, after the
// given leading streams.
inline QByteArray bombPdf(int count, qsizetype inflatedEach, std::vector<QByteArray> leading = {})
{
    const QByteArray bomb = zlibStream(QByteArray(inflatedEach, ' '));
    leading.insert(leading.end(), count, bomb);
    return pdfOf(leading);
}
