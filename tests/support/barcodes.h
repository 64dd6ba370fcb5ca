#pragma once
// Reading printed barcodes back, as a scanner would: a PDF's pages rasterised
// at a printer's resolution (pdftoppm) and decoded with zbar (zbarimg).
#include <QImage>
#include <QString>
#include <QStringList>

namespace testsupport {

// Whether zbarimg and pdftoppm are installed (the set-up script adds them).
bool canDecodeBarcodes();
// Every barcode zbar finds on the pages of the PDF rendered at `dpi`, sorted.
QStringList decodePdfBarcodes(const QString& pdfPath, int dpi);
// Every barcode zbar finds in the picture, sorted.
QStringList decodeImageBarcodes(const QImage& image);

} // namespace testsupport
