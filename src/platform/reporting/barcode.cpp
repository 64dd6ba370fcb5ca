/*
 * Turns a text into the dark bars of a Code 39 or Code 128 symbol and, on request, paints them
 * into a picture. encodeBarcode() first refuses texts the chosen symbology cannot hold, then lets
 * zint encode the text and lay out the bars, and copies them out as fractions of the symbol.
 * barcodeImage() scales those fractions to pixels, so one encoding fits a picture of any size.
 */
#include "reporting/barcode.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace reporting {

BarcodeBars encodeBarcode(const QString& text, Symbology symbology)
{
    // The deleter releases the symbol on every way out, including each throw below. Its vector
    // goes with it, so the bars are copied before the return.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym)
        throw ReportError(QStringLiteral("The barcode library is not available."));
    // Code 128 with one code set: set A has no lower case, set C only pairs of digits.
    if (symbology == Symbology::Code128A) {
        // The last character let through is "_" (95); "a" is 97 and is refused.
        for (const QChar c : text)
            if (c.unicode() > 95)
                throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: Code 128 set A takes upper case, "
                                                 "digits and signs only").arg(text));
    }
    // Plain Code 39 has no lower case (the library would print the upper case
    // under a text that says otherwise).
    if (symbology == Symbology::Code39) {
        for (const QChar c : text)
            if (c.isLower())
                throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: Code 39 takes upper case letters "
                                                 "(extended Code 39 takes all of ASCII)").arg(text));
    }
    if (symbology == Symbology::Code128C) {
        bool digits = text.size() % 2 == 0;
        // The limit of 128 is needed because isDigit() also accepts the digits of other scripts.
        // "1234" passes, "123" fails on its odd length; an empty text passes here and is refused
        // below.
        for (const QChar c : text)
            digits = digits && c.isDigit() && c.unicode() < 128;
        if (!digits)
            throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: Code 128 set C takes an even number of "
                                             "digits only").arg(text));
    }
    switch (symbology) {
    case Symbology::Code39: sym->symbology = BARCODE_CODE39; break;
    case Symbology::Code39Extended: sym->symbology = BARCODE_EXCODE39; break;
    case Symbology::Code128B: sym->symbology = BARCODE_CODE128B; break;
    // Code128A and Code128C both arrive here, with their texts already limited by the checks
    // above.
    default: sym->symbology = BARCODE_CODE128; break;
    }
    sym->show_hrt = 0;
    // Bars leave as fractions of the height, so this figure cancels out.
    sym->height = 50;
    sym->whitespace_width = 0;
    const QByteArray data = text.toUtf8();
    if (data.isEmpty())
        throw ReportError(QStringLiteral("A barcode needs a text to encode."));
    int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (rc >= ZINT_ERROR)
        throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: %2").arg(text, QString::fromLatin1(sym->errtxt)));
    rc = ZBarcode_Buffer_Vector(sym.get(), 0);
    if (rc >= ZINT_ERROR || !sym->vector)
        throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: %2").arg(text, QString::fromLatin1(sym->errtxt)));
    BarcodeBars out;
    const double w = sym->vector->width, h = sym->vector->height;
    if (w <= 0 || h <= 0)
        throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode.").arg(text));
    // A bar at x 20 and 4 wide in a vector 200 wide becomes left 0.1 and width 0.02.
    for (zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7)
            out.bars << QRectF(r->x / w, r->y / h, r->width / w, r->height / h);
    out.modules = sym->width; // the vector's units are half modules
    return out;
}

QImage barcodeImage(const QString& text, Symbology symbology, QSize size)
{
    const BarcodeBars b = encodeBarcode(text, symbology);
    // An empty size becomes one pixel, so the painter has a real image to draw on.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& r : b.bars)
        p.drawRect(QRectF(r.left() * img.width(), r.top() * img.height(), r.width() * img.width(), r.height() * img.height()));
    p.end();
    return img;
}

} // namespace reporting
