/*
 * Turns a code text into a barcode image and shows it, scaled, in a framed label. A change of
 * code, symbology or size leads to redraw, which rebuilds the picture and the error text from the
 * current members. An encoding failure ends up as text in the label instead of leaving this class
 * as an exception.
 */
#include "controls/barcodepicture.h"

#include "reporting/barcode.h"
#include "ui/twips.h"

#include <QPixmap>
#include <QResizeEvent>

namespace controls {

BarcodePicture::BarcodePicture(QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::Box);
}

void BarcodePicture::setBarcode(const QString& code)
{
    m_code = code;
    redraw();
}

void BarcodePicture::setSymbology(int index)
{
    m_symbology = index;
    redraw();
}

int BarcodePicture::Height() const
{
    // Adding 0.5 before the cut to int rounds to the nearest twip: 100.6 becomes 101.
    return int(ui::pixelsToTwipsY(height()) + 0.5);
}

void BarcodePicture::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    redraw();
}

reporting::Symbology BarcodePicture::symbologyOf(int index)
{
    switch (index) {
    case 0: return reporting::Symbology::Code39;
    case 1: return reporting::Symbology::Code39Extended;
    case 2: return reporting::Symbology::Code128A;
    case 3: return reporting::Symbology::Code128B;
    case 4: return reporting::Symbology::Code128C;
    default: return reporting::Symbology::Code128; // 5, and any other index: Code 128 choosing its own sets
    }
}

void BarcodePicture::redraw()
{
    // Both results are reset first, so a blank or refused code cannot leave the former barcode in
    // Picture.
    m_picture = QImage();
    m_error.clear();
    if (m_code.trimmed().isEmpty()) {
        clear();
        return;
    }
    try {
        const reporting::Symbology sym = symbologyOf(m_symbology);
        // Drawn at four times the box's size so that the print stays sharp.
        m_picture = reporting::barcodeImage(m_code, sym, size().expandedTo(QSize(75, 35)) * 4);
        // Only the shown copy is fitted to the box. A box of 200 by 50 asks for an image of 800 by
        // 200; one smaller than 75 by 35 still asks for 300 by 140.
        setPixmap(QPixmap::fromImage(m_picture).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception& e) {
        m_error = QString::fromStdString(e.what());
        setText(m_error);
    }
}

} // namespace controls
