#include "reporting/document.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace reporting {

QFont fontOf(const TextStyle& style)
{
    QFont f(style.family);
    f.setPointSizeF(style.size > 0 ? style.size : 9);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStyleHint(QFont::SansSerif);
    // Positions are computed in points at any resolution: no hinting, so
    // that a text measured once fits the same on screen, paper and PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QSizeF Document::pageSize() const
{
    return layout.fullRect(QPageLayout::Point).size();
}

void Document::paintPage(QPainter& p, int index) const
{
    if (index < 0 || index >= pages.size())
        return;
    p.save();
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Most texts share the style and colour of the one before: the font and
    // pen change only when they differ (setting them costs more than drawing).
    const TextStyle* lastStyle = nullptr;
    bool textPenSet = false;
    QRgb lastColor = 0;
    const auto sameStyle = [](const TextStyle& a, const TextStyle& b) {
        return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
            && a.family == b.family;
    };
    for (const DocItem& it : pages[index].items) {
        if (it.kind != DocItem::Text)
            textPenSet = false; // other items set their own pens
        switch (it.kind) {
        case DocItem::Text: {
            if (!lastStyle || !sameStyle(*lastStyle, it.style)) {
                // Sizes are in points, one painter unit each, whatever the device.
                QFont f = fontOf(it.style);
                f.setPointSizeF(f.pointSizeF() * 72.0 / dpi);
                p.setFont(f);
                lastStyle = &it.style;
            }
            if (!textPenSet || lastColor != it.color) {
                p.setPen(QColor::fromRgba(it.color));
                lastColor = it.color;
                textPenSet = true;
            }
            p.drawText(it.rect, it.flags, it.text);
            break;
        }
        case DocItem::Line: {
            QPen pen(QColor::fromRgba(it.color));
            pen.setWidthF(it.pen);
            p.setPen(pen);
            p.drawLine(QPointF(it.rect.left(), it.rect.top()), QPointF(it.rect.right(), it.rect.bottom()));
            break;
        }
        case DocItem::Fill:
            p.fillRect(it.rect, QColor::fromRgba(it.color));
            break;
        case DocItem::Frame: {
            if (it.fill)
                p.fillRect(it.rect, QColor::fromRgba(it.fill));
            QPen pen(QColor::fromRgba(it.color));
            pen.setWidthF(it.pen);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(it.rect);
            break;
        }
        case DocItem::Image: {
            if (it.image.isNull())
                break;
            // Fitted into the rectangle with its proportions kept, at the rectangle's top left.
            const QSizeF s = QSizeF(it.image.size()).scaled(it.rect.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(it.rect.topLeft(), s), it.image);
            break;
        }
        case DocItem::Bars:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(it.color));
            for (const QRectF& b : it.bars)
                p.drawRect(QRectF(it.rect.left() + b.left() * it.rect.width(), it.rect.top() + b.top() * it.rect.height(),
                                  b.width() * it.rect.width(), b.height() * it.rect.height()));
            p.setBrush(Qt::NoBrush);
            break;
        }
    }
    p.restore();
}

QImage Document::pageImage(int index, double dpi) const
{
    const QSizeF pt = pageSize();
    const double scale = dpi / 72.0;
    QImage img(qMax(1, int(pt.width() * scale + 0.5)), qMax(1, int(pt.height() * scale + 0.5)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, index);
    p.end();
    return img;
}

QStringList Document::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pages.size())
        return out;
    QList<const DocItem*> texts;
    for (const DocItem& it : pages[index].items)
        if (it.kind == DocItem::Text && !it.text.isEmpty())
            texts << &it;
    std::stable_sort(texts.begin(), texts.end(), [](const DocItem* a, const DocItem* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    for (const DocItem* it : texts)
        out << it->text;
    return out;
}

} // namespace reporting
