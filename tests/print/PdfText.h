#pragma once

#include <QByteArray>
#include <QString>

namespace lumora::test {

// The text of a PDF as pdftotext reads it, page breaks as form feeds; empty when it fails.
QString PdfText(const QString& path);
QString PdfText(const QByteArray& pdf);
// The number of pages, from the text's page breaks.
int PdfPages(const QString& text);

} // namespace lumora::test
