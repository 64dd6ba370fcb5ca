/*
 * Converts between twips and pixels using the primary screen's logical resolution, and between
 * packed colour numbers and QColor. The position and size helpers pass through the same two
 * factors, one per axis, which are worked out again on each call and so follow a change of
 * resolution. Background colours are stored on the widget twice, as palette colours for painting
 * and as the raw number for reading back.
 */
#include "ui/twips.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {
double dpiX()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen, or with a resolution that is not positive, 96 dpi is assumed, which keeps
    // the divisions below defined and gives 1440 / 96 = 15 twips per pixel.
    const double d = s ? s->logicalDotsPerInchX() : 96.0;
    return d > 0 ? d : 96.0;
}
double dpiY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? s->logicalDotsPerInchY() : 96.0;
    return d > 0 ? d : 96.0;
}
} // namespace

double twipsPerPixelX() { return TwipsPerInch / dpiX(); }
double twipsPerPixelY() { return TwipsPerInch / dpiY(); }
// Rounds to the nearest pixel, so a round trip need not be exact: at 15 twips per pixel, 100 twips
// become 7 pixels, which read back as 105.
int twipsToPixelsX(double t) { return int(std::lround(t / twipsPerPixelX())); }
int twipsToPixelsY(double t) { return int(std::lround(t / twipsPerPixelY())); }
double pixelsToTwipsX(int px) { return px * twipsPerPixelX(); }
double pixelsToTwipsY(int px) { return px * twipsPerPixelY(); }

double screenWidthTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return pixelsToTwipsX(s ? s->geometry().width() : 1024);
}
double screenHeightTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return pixelsToTwipsY(s ? s->geometry().height() : 768);
}

void setLeftTwips(QWidget* w, double t) { w->move(twipsToPixelsX(t), w->y()); }
void setTopTwips(QWidget* w, double t) { w->move(w->x(), twipsToPixelsY(t)); }
double leftTwips(const QWidget* w) { return pixelsToTwipsX(w->x()); }
double topTwips(const QWidget* w) { return pixelsToTwipsY(w->y()); }
double widthTwips(const QWidget* w) { return pixelsToTwipsX(w->width()); }
double heightTwips(const QWidget* w) { return pixelsToTwipsY(w->height()); }

QColor vbColor(std::uint32_t v)
{
    // The top bit marks a system colour whose index is in the low byte; it is looked up in the
    // current palette, so the result follows the theme.
    if (v & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);          // window background
        case 0x08: return pal.color(QPalette::Text);          // window text
        case 0x0F: return pal.color(QPalette::Button);        // button face
        case 0x12: return pal.color(QPalette::ButtonText);    // button text
        case 0x0D: return pal.color(QPalette::Highlight);     // highlight
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
        case 0x18: return pal.color(QPalette::ToolTipBase);
        case 0x04: return pal.color(QPalette::Window);        // menu bar
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is in the lowest byte: 0xC0FFFF gives red 255, green 255, blue 192.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

std::uint32_t toVbColor(const QColor& c)
{
    // Alpha is dropped and the top bit is never set, so a system colour that went through vbColor
    // comes back as plain RGB.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

void setBackColor(QWidget* w, std::uint32_t v)
{
    QPalette pal = w->palette();
    const QColor c = vbColor(v);
    // Both roles are set because text entry widgets usually paint their background with Base and
    // other widgets with Window.
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    // Keeps the number as given, so that backColor can return 0x80000005 itself rather than the
    // RGB it stood for at the time.
    w->setProperty("ra_backColor", QVariant::fromValue<quint32>(v));
}

std::uint32_t backColor(const QWidget* w)
{
    const QVariant v = w->property("ra_backColor");
    if (v.isValid())
        return v.value<quint32>();
    return toVbColor(w->palette().color(QPalette::Base));
}

} // namespace ui
