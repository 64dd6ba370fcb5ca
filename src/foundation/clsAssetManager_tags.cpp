// Property-tag printing of the asset manager.
#include "foundation/clsAssetManager.h"

#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/propertytag.h"
#include "reporting/barcode.h"
#include "reporting/printing.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QFont>
#include <QPainter>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <optional>

QFont propertyTagStampFont(const QFont& lineFont, bool bold)
{
    QFont f = lineFont;
    f.setPointSizeF(qMax(1.0, lineFont.pointSizeF() - 1));
    f.setItalic(bold);
    f.setBold(false);
    return f;
}

PropertyTagLayout propertyTagLayout(const QString& company, const QString& propName, const QString& major,
                                    const QString& datePurchased, const QString& supplier, const QString& deptName,
                                    const QString& location, const QString& code, const QString& stamp,
                                    std::int16_t fontSize, std::int16_t marginLeft, int controlHeightTwips)
{
    PropertyTagLayout t;
    const int d = fontSize > 7 ? (int(fontSize) - 7) * 20 : 0;
    t.step = 200 + d;
    const int m = marginLeft;
    const int s = t.step;
    t.lines = {
        { 5, 1 * s, company },
        { m, 2 * s, propName },
        { m, 3 * s, major },
        { m, 4 * s, datePurchased },
        { m, 5 * s, supplier },
        { m, 6 * s, deptName },
        { m, 7 * s, location },
        { m, 8 * s, QStringLiteral("Code : ") + code },
    };
    t.picture = QRect(2 * m, 9 * s, 1500, 700);
    t.stamp = { m, controlHeightTwips + 2000, stamp };
    return t;
}

bool OutputPropertyTag(const PropertyTagValues& tag, const ReportOutput& how)
{
    try {
        const QString barcode =
            PropertyBarcodeText(gClientName, tag.propertyNumber, tag.dateAcquired, tag.departmentId);
        const ReportParameters values{ gCompanyName.toUpper(), gHospAddress.toUpper(), tag.propertyNumber, barcode,
                                       tag.itemName,          tag.departmentName,     tag.major,
                                       tag.dateAcquired,      tag.location,           tag.supplier,
                                       tag.departmentId,      tag.location,           tag.serial,
                                       tag.propertyNumber };
        if (!OutputReport(QStringLiteral("PrintPropertyNumber.rpt"), values, how))
            return false;
        SaveUserLog(QStringLiteral("Printed Tag ") + tag.itemId + QStringLiteral(":") + tag.propertyNumber);
        return true;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
    return false;
}

bool PrintPropertyTagReport(const PropertyTagValues& tag, const ReportOutput& how)
{
    try {
        // The barcode text is checked first: a date it needs that is no date
        // is said even when the settings print no tags.
        PropertyBarcodeText(gClientName, tag.propertyNumber, tag.dateAcquired, tag.departmentId);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return false;
    }
    if (!gPrintPropertyTags)
        return false;
    return OutputPropertyTag(tag, how);
}

namespace {

// The member of the barcode control read by name; an error when it has none.
QVariant member(const QObject* control, const char* name)
{
    const QVariant v = control->property(name);
    if (!v.isValid())
        throw std::runtime_error(QStringLiteral("The barcode picture BarCodeWiz has no member %1.")
                                     .arg(QString::fromLatin1(name)).toStdString());
    return v;
}

// The symbology of the window's barcode control (its list index; Code 128
// choosing its sets when the control names none).
reporting::Symbology symbologyOf(const QObject* control)
{
    const QVariant v = control->property("Symbology");
    switch (v.isValid() ? v.toInt() : 5) {
    case 0: return reporting::Symbology::Code39;
    case 1: return reporting::Symbology::Code39Extended;
    case 2: return reporting::Symbology::Code128A;
    case 3: return reporting::Symbology::Code128B;
    case 4: return reporting::Symbology::Code128C;
    default: return reporting::Symbology::Code128;
    }
}

// Draws the bars on whole device dots: each module the same whole number of
// dots (at least two), from the box's left edge; a code too long for the box
// at two dots a module runs past it to the right.
void paintBars(QPainter& p, const reporting::BarcodeBars& code, const QRectF& box)
{
    if (code.modules <= 0 || code.bars.isEmpty())
        return;
    const double dots = std::max(2.0, std::floor(box.width() / code.modules));
    const double left = std::round(box.left());
    const double top = std::round(box.top());
    const double height = std::round(box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& b : code.bars) {
        const double x = std::round(b.left() * code.modules) * dots;
        const double w = std::max(1.0, std::round(b.width() * code.modules)) * dots;
        p.drawRect(QRectF(left + x, top + std::round(b.top() * height), w, std::round(b.height() * height)));
    }
    p.restore();
}

} // namespace

bool clsAssetManager::PrintPropertyTag(const QString& propName, const QString& deptName, QWidget* window,
                                       const QString& major, const QString& datePurchased, const QString& supplier,
                                       const QString& location, std::int16_t fontSize, std::int16_t marginLeft,
                                       std::int16_t symbology, const QString& fontName, bool bold)
{
    Q_UNUSED(symbology); // the window hands its choice to its barcode control
    try {
        const QWidget* control = window ? window->findChild<QWidget*>(QStringLiteral("BarCodeWiz")) : nullptr;
        if (!control)
            throw std::runtime_error("The window has no barcode picture BarCodeWiz.");
        const QString code = member(control, "Barcode").toString();
        const QVariant h = control->property("Height");
        const int heightTwips = h.isValid() ? h.toInt() : int(ui::pixelsToTwipsY(control->height()) + 0.5);
        // The bars are drawn on the printer's own dots, in the control's
        // symbology; a code that symbology cannot hold is printed in Code 128.
        std::optional<reporting::BarcodeBars> bars;
        if (!code.trimmed().isEmpty()) {
            try {
                bars = reporting::encodeBarcode(code, symbologyOf(control));
            } catch (const std::exception&) {
                bars = reporting::encodeBarcode(code, reporting::Symbology::Code128);
            }
        }

        const PropertyTagLayout tag = propertyTagLayout(gCompanyName, propName, major, datePurchased, supplier, deptName,
                                                        location, code, gServerDateTime, fontSize, marginLeft, heightTwips);

        reporting::PrintJob job(QStringLiteral("Property tag"));
        QPainter& p = job.begin();
        const double perTwip = job.printer().resolution() / 1440.0;
        auto at = [perTwip](int twips) { return twips * perTwip; };
        QFont font(fontName);
        font.setPointSizeF(fontSize > 0 ? fontSize : 1);
        font.setBold(bold);
        p.setFont(font);
        p.setPen(Qt::black);
        for (const PropertyTagLine& line : tag.lines)
            p.drawText(QRectF(at(line.x), at(line.y), 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line.text);
        if (bars)
            paintBars(p, *bars, QRectF(at(tag.picture.x()), at(tag.picture.y()), at(tag.picture.width()), at(tag.picture.height())));
        p.setFont(propertyTagStampFont(font, bold));
        p.drawText(QRectF(at(tag.stamp.x), at(tag.stamp.y), 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   tag.stamp.text);
        job.finish();
        return true;
    } catch (const std::exception& e) {
        // The job, when it was started, has been discarded on the way out.
        gTagPrintError = ui::failureText(e);
        ui::MsgBox(gTagPrintError, ui::vbCritical, QStringLiteral("Fixed Asset"));
        return false;
    }
}
