#pragma once
// Barcodes drawn by the zint library: Code 39 and Code 128.
#include "reporting/reportfile.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

namespace reporting {

struct BarcodeBars {
    QVector<QRectF> bars; // dark modules in fractions of the symbol (0..1)
    double modules = 0;   // the symbol's width in modules
};

// Encodes the text; throws ReportError with zint's reason when the text
// cannot be encoded in the symbology (Code 39 takes A-Z, 0-9 and - . $ / + % space;
// extended Code 39 all of ASCII; Code 128 set A no lower case, set C pairs of digits).
BarcodeBars encodeBarcode(const QString& text, Symbology symbology);

// The barcode as a picture of the given size in pixels, bars only, white ground.
QImage barcodeImage(const QString& text, Symbology symbology, QSize size);

} // namespace reporting
