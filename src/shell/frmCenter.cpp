/*
 * Paints a picture in code and shows it in a frameless child window. backgroundPicture works from
 * back to front, gradient, grid, emblem, tag and then text, because later strokes cover earlier
 * ones. The constructor fixes the form to the size of the picture. showInside removes the frame on
 * first showing and then calls place, which also runs on load and on each activation, so a shifted
 * picture returns to its spot.
 */
#include "shell/frmCenter.h"

#include "foundation/mod_Global.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace {
// The base size: backgroundPicture scales its emblem, tag and text by the width relative to this
// one.
const QSize kPictureSize(640, 400);

// A property tag: a rounded label with a hole, a barcode and a number.
void drawTag(QPainter& p, const QRectF& r)
{
    QPainterPath tag;
    tag.addRoundedRect(r, 14, 14);
    QPainterPath hole;
    hole.addEllipse(QPointF(r.left() + 26, r.center().y()), 9, 9);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(250, 248, 240));
    // Subtracting the hole lets the background show through it; a painted circle would need a
    // matching colour.
    p.drawPath(tag.subtracted(hole));

    // Barcode: bars of varying width, fixed pattern.
    static const int widths[] = { 2, 1, 3, 1, 1, 2, 3, 1, 2, 1, 1, 3, 2, 1, 2, 2, 1, 3, 1, 2, 1, 1, 2, 3, 1, 2 };
    double x = r.left() + 54;
    const double top = r.top() + 22;
    // On a tag 124 high the bars run from 22 to 84, and the number's box starts at 88, just below
    // them.
    const double h = r.height() - 62;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 42, 56));
    // The widths alternate between bar and gap. The first three, 2, 1 and 3, give a bar of 4.4, a
    // gap of 2.2 and a bar of 6.6.
    bool bar = true;
    for (int w : widths) {
        const double wd = w * 2.2;
        if (bar)
            p.drawRect(QRectF(x, top, wd, h));
        x += wd;
        bar = !bar;
    }
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 42, 56));
    p.drawText(QRectF(r.left() + 54, r.bottom() - 36, r.width() - 70, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("FA-2026-000125"));
}

// A medical cross in a circle.
void drawEmblem(QPainter& p, const QPointF& c, double radius)
{
    QRadialGradient g(c, radius);
    g.setColorAt(0, QColor(255, 255, 255, 235));
    g.setColorAt(1, QColor(214, 234, 240, 235));
    p.setPen(QPen(QColor(255, 255, 255, 150), 3));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    const double arm = radius * 0.62;
    const double w = radius * 0.34;
    QPainterPath cross;
    // The two bars overlap in the middle; the default odd-even rule would leave that square
    // unfilled.
    cross.setFillRule(Qt::WindingFill);
    cross.addRect(QRectF(c.x() - w / 2, c.y() - arm, w, arm * 2));
    cross.addRect(QRectF(c.x() - arm, c.y() - w / 2, arm * 2, w));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 57, 43));
    p.drawPath(cross.simplified());
}
} // namespace

QPixmap frmCenter::backgroundPicture(const QSize& size)
{
    // A new pixmap has undefined content, so the gradient rectangle below has to cover all of it.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));

    QLinearGradient bg(all.topLeft(), all.bottomRight());
    bg.setColorAt(0, QColor(18, 76, 104));
    bg.setColorAt(0.55, QColor(27, 111, 128));
    bg.setColorAt(1, QColor(44, 140, 132));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRect(all);

    // A faint ledger grid.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (double y = 24; y < all.height(); y += 24)
        p.drawLine(QPointF(0, y), QPointF(all.width(), y));
    for (double x = 32; x < all.width(); x += 96)
        p.drawLine(QPointF(x, 0), QPointF(x, all.height()));

    // A picture 320 wide gives 0.5 and a title 22 pixels high. Vertical positions are fractions of
    // the height instead.
    const double s = all.width() / kPictureSize.width();
    drawEmblem(p, QPointF(all.width() * 0.2, all.height() * 0.36), 58 * s);
    // Confines the shift and tilt to the tag. Without the restore, the text below would be moved
    // and rotated too.
    p.save();
    p.translate(all.width() * 0.52, all.height() * 0.16);
    p.rotate(-6);
    drawTag(p, QRectF(0, 0, 250 * s, 124 * s));
    p.restore();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(int(44 * s));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    // At 640 by 400 the title box spans 240 to 296, the subtitle 298 to 326, and the rule lies at
    // 336.
    p.drawText(QRectF(0, all.height() * 0.6, all.width(), 56 * s), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("RidovAdedu"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(int(18 * s));
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(sub);
    p.setPen(QColor(220, 240, 240));
    p.drawText(QRectF(0, all.height() * 0.6 + 58 * s, all.width(), 28 * s), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("FIXED ASSET REGISTER"));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.drawLine(QPointF(all.width() * 0.3, all.height() * 0.6 + 96 * s), QPointF(all.width() * 0.7, all.height() * 0.6 + 96 * s));
    // Painting has to end before the pixmap is returned, as the painter would otherwise still be
    // active on it.
    p.end();
    return pm;
}

frmCenter::frmCenter()
{
    setObjectName(QStringLiteral("frmCenter"));
    setCaption(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    picBackground = new QLabel(this);
    picBackground->setObjectName(QStringLiteral("picBackground"));
    picBackground->setPixmap(backgroundPicture(kPictureSize));
    layout->addWidget(picBackground);
    setFixedSize(kPictureSize);
}

void frmCenter::place()
{
    CenterFormAtTop(this);
    // Once the form sits in a child window, that window is what has to move.
    QWidget* w = subWindow() ? static_cast<QWidget*>(subWindow()) : static_cast<QWidget*>(this);
    // Set last so that it prevails over the top chosen before. The bottom edge lands at
    // mid-screen: with a screen of 16200 twips and a window of 6000, the top is 8100 - 6000 =
    // 2100.
    ui::setTopTwips(w, ui::screenHeightTwips() / 2 - ui::heightTwips(w));
}

void frmCenter::Form_Load()
{
    place();
}

void frmCenter::Form_Activate() { place(); }

void frmCenter::showInside(QMdiArea* mdi)
{
    // Read before showModeless, which may create the child window.
    const bool first = !subWindow();
    showModeless(mdi);
    if (first && subWindow()) {
        // A picture, not a document: no frame, title or system menu.
        subWindow()->setWindowFlags(Qt::FramelessWindowHint);
        // Changing window flags hides a widget, so it has to be shown again.
        subWindow()->show();
    }
    // Comes after the frame is gone, since the position depends on the window's height.
    place();
}
