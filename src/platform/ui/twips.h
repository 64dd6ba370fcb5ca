#pragma once
#include <QColor>
#include <QSize>
#include <cstdint>

class QWidget;

// Positions and sizes in twips, colours as &HBBGGRR values.
namespace ui {

inline constexpr double TwipsPerInch = 1440.0;

double twipsPerPixelX();
double twipsPerPixelY();
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int px);
double pixelsToTwipsY(int px);

// The primary screen's size in twips.
double screenWidthTwips();
double screenHeightTwips();

// Window position and size in twips.
void setLeftTwips(QWidget* w, double twips);
void setTopTwips(QWidget* w, double twips);
double leftTwips(const QWidget* w);
double topTwips(const QWidget* w);
double widthTwips(const QWidget* w);
double heightTwips(const QWidget* w);

// &HBBGGRR, and the system colours &H800000nn (window background 5, button face F, ...).
QColor vbColor(std::uint32_t bbggrr);
std::uint32_t toVbColor(const QColor& c);
inline constexpr std::uint32_t LightYellow = 0xC0FFFF;
inline constexpr std::uint32_t SystemWindow = 0x80000005;
void setBackColor(QWidget* w, std::uint32_t bbggrr);
std::uint32_t backColor(const QWidget* w);

} // namespace ui
