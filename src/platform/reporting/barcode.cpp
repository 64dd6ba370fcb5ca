#include "reporting/barcode.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace reporting {

BarcodeBars encodeBarcode(const QString& text, Symbology symbology)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym)
        throw ReportError(QStringLiteral("The barcode library is not available."));
    sym->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    sym->show_hrt = 0;
    sym->height = 50;
    sym->whitespace_width = 0;
    const QByteArray data = text.toUtf8();
    if (data.isEmpty())
        throw ReportError(QStringLiteral("A barcode needs a text to encode."));
    int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (rc >= ZINT_ERROR)
        throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: %2").arg(text, QString::fromLatin1(sym->errtxt)));
    rc = ZBarcode_Buffer_Vector(sym.get(), 0);
    if (rc >= ZINT_ERROR || !sym->vector)
        throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode: %2").arg(text, QString::fromLatin1(sym->errtxt)));
    BarcodeBars out;
    const double w = sym->vector->width, h = sym->vector->height;
    if (w <= 0 || h <= 0)
        throw ReportError(QStringLiteral("\"%1\" cannot be drawn as a barcode.").arg(text));
    for (zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7)
            out.bars << QRectF(r->x / w, r->y / h, r->width / w, r->height / h);
    out.modules = w;
    return out;
}

QImage barcodeImage(const QString& text, Symbology symbology, QSize size)
{
    const BarcodeBars b = encodeBarcode(text, symbology);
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
