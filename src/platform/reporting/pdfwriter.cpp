#include "reporting/pdfwriter.h"

#include "reporting/reportfile.h"
#include "reporting/safefile.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <zlib.h>

#include <vector>

namespace reporting {

namespace {

// Texts are measured at 72 dots per inch, so that one unit is one point, as
// the renderer measured them.
const QImage& pointDevice()
{
    static const QImage img = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(72 / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(72 / 0.0254 + 0.5));
        return i;
    }();
    return img;
}

// The font file fontconfig gives for a family and style: the file the screen
// draws the font from.
FontFile matchFontFile(const QString& family, bool bold, bool italic)
{
    FontFile out;
    FcPattern* pat = FcPatternCreate();
    const QByteArray fam = family.toUtf8();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.constData()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out.path = QByteArray(reinterpret_cast<const char*>(file));
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            out.index = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

} // namespace

FontFile fontFileOf(const TextStyle& style)
{
    const QFont f = fontOf(style);
    return matchFontFile(QFontInfo(f).family(), f.bold(), f.italic());
}

namespace {

// A font loaded into the file, with the advances of the characters drawn so
// far (libharu's own widths, in thousandths of the size), so that a text is
// placed by the widths the file draws it with.
struct LoadedFont {
    HPDF_Font font = nullptr;
    std::vector<float> advance; // by UTF-16 unit; < 0 not measured yet
};

// What a look draws with: its font in the file, and Qt's metrics of the font
// (the lines' heights and the underline, as the screen has them).
struct LookRes {
    bool ready = false;
    LoadedFont* font = nullptr;
    double size = 9;
    double ascent = 0, descent = 0, leading = 0;
    double underlinePos = 0, lineWidth = 0;
    QFont qfont;
    HPDF_REAL r = 0, g = 0, b = 0;
};

// A text whose page total is known only when the pages are counted.
struct Deferred {
    int page = 0;
    PageItem item;
    QString text;
};

// libharu keeps every page's drawing in memory, at full size, until the file
// is saved. A finished page's drawing is deflated at once instead (and marked
// so, libharu then writing it as it is), so that a long report's pages wait
// in memory at a fraction of their size.
HPDF_STATUS writeFlateFilter(HPDF_Dict, HPDF_Stream stream)
{
    return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

bool packPage(HPDF_Page page)
{
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    HPDF_Dict contents = attr->contents;
    HPDF_Stream s = contents->stream;
    const HPDF_UINT32 size = HPDF_Stream_Size(s);
    QByteArray raw(qsizetype(size), Qt::Uninitialized);
    HPDF_UINT got = size;
    if (HPDF_Stream_Seek(s, 0, HPDF_SEEK_SET) != HPDF_OK
        || HPDF_Stream_Read(s, reinterpret_cast<HPDF_BYTE*>(raw.data()), &got) != HPDF_OK || got != size)
        return false;
    uLongf packedSize = compressBound(uLong(size));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(size), Z_BEST_SPEED) != Z_OK)
        return false;
    HPDF_MemStream_FreeData(s);
    if (HPDF_Stream_Write(s, reinterpret_cast<const HPDF_BYTE*>(packed.constData()), HPDF_UINT(packedSize)) != HPDF_OK)
        return false;
    contents->filter = HPDF_STREAM_FILTER_NONE;
    contents->write_fn = writeFlateFilter;
    return true;
}

// A packed page takes what is drawn on it later in a content stream of its own.
bool reopenPage(HPDF_Doc pdf, HPDF_Page page)
{
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    HPDF_Dict more = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
    HPDF_Array both = HPDF_Array_New(pdf->mmgr);
    if (!more || !both || HPDF_Array_Add(both, attr->contents) != HPDF_OK || HPDF_Array_Add(both, more) != HPDF_OK
        || HPDF_Dict_Add(page, "Contents", both) != HPDF_OK)
        return false;
    more->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    attr->contents = more;
    attr->stream = more->stream;
    return true;
}

} // namespace

struct PdfWriter::State {
    QString path;
    QString tmp;
    double pageW = 0, pageH = 0;
    HPDF_Doc pdf = nullptr;
    HPDF_STATUS error = 0, detail = 0;
    bool finished = false;
    std::vector<HPDF_Page> pages;
    QHash<QString, LoadedFont*> fonts; // family|b|i -> loaded font
    std::vector<std::unique_ptr<LoadedFont>> fontStore;
    const QVector<TextLook>* looks = nullptr;
    std::vector<LookRes> lookRes;      // of `looks`, made when first drawn
    QHash<qint64, HPDF_Image> images;  // by QImage::cacheKey: a picture on every page is written once
    QList<Deferred> deferred;
    QByteArray utf8;

    // The page being drawn and what it has set.
    HPDF_Page page = nullptr;
    bool inText = false;
    HPDF_Font curFont = nullptr;
    double curSize = -1;
    QRgb curFill = 0;
    bool fillSet = false;

    // libharu reports its first error here; the calls after it do nothing.
    static void HPDF_STDCALL onError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
    {
        auto* s = static_cast<State*>(data);
        if (!s->error) {
            s->error = error;
            s->detail = detail;
        }
    }

    void fail(const QString& why) const { throw ReportError(cannotWrite(path, why)); }
    void check()
    {
        if (error)
            fail(QStringLiteral("the PDF library stopped with error 0x%1 (%2)").arg(uint(error), 4, 16, QChar('0')).arg(detail));
    }

    // -------------------------------------------------------- fonts
    LoadedFont* loadFont(const QFont& qf)
    {
        const QFontInfo info(qf);
        const QString key = info.family() + QLatin1Char('|') + QLatin1Char(qf.bold() ? 'b' : '-') + QLatin1Char(qf.italic() ? 'i' : '-');
        if (LoadedFont* f = fonts.value(key))
            return f;
        // The face Qt draws the family with; a face libharu cannot embed (not
        // TrueType) gives way to the program's own font of the same style.
        const char* name = nullptr;
        for (const QString& family : { info.family(), QStringLiteral("DejaVu Sans") }) {
            const FontFile file = matchFontFile(family, qf.bold(), qf.italic());
            if (file.path.isEmpty())
                continue;
            const bool collection = file.path.endsWith(".ttc") || file.path.endsWith(".TTC");
            name = collection ? HPDF_LoadTTFontFromFile2(pdf, file.path.constData(), HPDF_UINT(file.index), HPDF_TRUE)
                              : HPDF_LoadTTFontFromFile(pdf, file.path.constData(), HPDF_TRUE);
            if (name)
                break;
            HPDF_ResetError(pdf);
            error = 0;
        }
        if (!name)
            fail(QStringLiteral("no TrueType font file for the font %1 can be embedded").arg(qf.family()));
        auto lf = std::make_unique<LoadedFont>();
        lf->font = HPDF_GetFont(pdf, name, "UTF-8");
        check();
        lf->advance.assign(0x10000, -1.f);
        LoadedFont* out = lf.get();
        fontStore.push_back(std::move(lf));
        fonts.insert(key, out);
        return out;
    }

    const LookRes& lookOf(int look)
    {
        LookRes& r = lookRes[size_t(look)];
        if (r.ready)
            return r;
        const TextLook& l = (*looks)[look];
        r.qfont = fontOf(l.style);
        r.size = r.qfont.pointSizeF();
        const QFontMetricsF fm(r.qfont, &pointDevice());
        r.ascent = fm.ascent();
        r.descent = fm.descent();
        r.leading = fm.leading();
        r.underlinePos = fm.underlinePos();
        r.lineWidth = fm.lineWidth();
        r.font = loadFont(r.qfont);
        r.r = qRed(l.color) / 255.f;
        r.g = qGreen(l.color) / 255.f;
        r.b = qBlue(l.color) / 255.f;
        r.ready = true;
        return r;
    }

    // The width of a text in points as the file draws it.
    double widthOf(const LookRes& l, QStringView text)
    {
        double w = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            float& a = l.font->advance[u];
            if (a < 0) {
                // A surrogate pair is measured whole, under its high half.
                const bool pair = QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                const QByteArray bytes = text.mid(i, pair ? 2 : 1).toUtf8();
                a = float(HPDF_Font_TextWidth(l.font->font, reinterpret_cast<const HPDF_BYTE*>(bytes.constData()),
                                              HPDF_UINT(bytes.size())).width);
                if (pair)
                    l.font->advance[text[i + 1].unicode()] = 0;
            }
            w += a;
        }
        return w * l.size / 1000.0;
    }

    // -------------------------------------------------------- drawing
    double py(double y) const { return pageH - y; }

    void endText()
    {
        if (inText) {
            HPDF_Page_EndText(page);
            inText = false;
        }
    }
    void setFill(QRgb c)
    {
        if (!fillSet || curFill != c) {
            HPDF_Page_SetRGBFill(page, qRed(c) / 255.f, qGreen(c) / 255.f, qBlue(c) / 255.f);
            curFill = c;
            fillSet = true;
        }
    }
    void setStroke(QRgb c, double width)
    {
        HPDF_Page_SetRGBStroke(page, qRed(c) / 255.f, qGreen(c) / 255.f, qBlue(c) / 255.f);
        HPDF_Page_SetLineWidth(page, HPDF_REAL(width));
    }

    // One line of text with its baseline's left end at (x, baseline).
    void showLine(const LookRes& l, QRgb color, double x, double baseline, QStringView text)
    {
        if (!inText) {
            HPDF_Page_BeginText(page);
            inText = true;
            curFont = nullptr;
        }
        if (curFont != l.font->font || curSize != l.size) {
            HPDF_Page_SetFontAndSize(page, l.font->font, HPDF_REAL(l.size));
            curFont = l.font->font;
            curSize = l.size;
        }
        setFill(color);
        utf8 = text.toUtf8();
        HPDF_Page_TextOut(page, HPDF_REAL(x), HPDF_REAL(py(baseline)), utf8.constData());
    }

    void underline(const LookRes& l, QRgb color, double x, double baseline, double width)
    {
        endText();
        setStroke(color, l.lineWidth);
        HPDF_Page_SetLineCap(page, HPDF_BUTT_END);
        const double y = py(baseline + l.underlinePos);
        HPDF_Page_MoveTo(page, HPDF_REAL(x), HPDF_REAL(y));
        HPDF_Page_LineTo(page, HPDF_REAL(x + width), HPDF_REAL(y));
        HPDF_Page_Stroke(page);
    }

    void clipTo(const QRectF& r)
    {
        endText();
        HPDF_Page_GSave(page);
        HPDF_Page_Rectangle(page, HPDF_REAL(r.x()), HPDF_REAL(py(r.bottom())), HPDF_REAL(r.width()), HPDF_REAL(r.height()));
        HPDF_Page_Clip(page);
        HPDF_Page_EndPath(page);
    }
    void unclip()
    {
        endText();
        HPDF_Page_GRestore(page);
        // The graphics state is back to what it was before the clip.
        curFont = nullptr;
        fillSet = false;
    }

    // A text item as QPainter::drawText(rect, flags, text) draws it: lines
    // broken as Qt breaks them, placed by the alignment, clipped to the
    // rectangle when they do not fit in it.
    void drawText(const PageItem& it, QStringView text, const TextLook& look, int lookIndex)
    {
        if (text.isEmpty())
            return;
        const LookRes& l = lookOf(lookIndex);
        const QRectF r = it.rect();
        const int flags = look.flags;
        const bool wraps = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
        const bool breaks = text.contains(QLatin1Char('\n'));
        const double lineH = l.ascent + l.descent;
        if (!breaks) {
            double w = widthOf(l, text);
            if (!wraps || w <= r.width() + 0.01) {
                // One line: the common case, placed without being laid out.
                QStringView shown = text;
                while (!shown.isEmpty() && shown.back().isSpace())
                    shown.chop(1);
                const double natural = shown.size() == text.size() ? w : widthOf(l, shown);
                const double xoff = flags & Qt::AlignRight ? r.width() - natural
                    : flags & Qt::AlignHCenter            ? (r.width() - natural) / 2
                                                          : 0;
                const double yoff = flags & Qt::AlignBottom ? r.height() - lineH
                    : flags & Qt::AlignVCenter             ? (r.height() - lineH) / 2
                                                           : 0;
                const bool clip = xoff < -0.01 || xoff + natural > r.width() + 0.01 || yoff < -0.01 || yoff + lineH > r.height() + 0.01;
                if (clip)
                    clipTo(r);
                const double baseline = r.y() + yoff + l.ascent;
                showLine(l, look.color, r.x() + xoff, baseline, shown);
                if (look.style.underline)
                    underline(l, look.color, r.x() + xoff, baseline, natural);
                if (clip)
                    unclip();
                return;
            }
        }
        drawLaidOut(r, text, look, l);
    }

    void drawLaidOut(const QRectF& r, QStringView text, const TextLook& look, const LookRes& l)
    {
        QString s = text.toString();
        s.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(s, l.qfont, &pointDevice());
        QTextOption option;
        const int flags = look.flags;
        if (flags & Qt::TextWordWrap)
            option.setWrapMode(QTextOption::WordWrap);
        if (flags & Qt::TextWrapAnywhere)
            option.setWrapMode(QTextOption::WrapAnywhere);
        if (!(flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)))
            option.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(option);
        struct Line {
            QStringView text;
            double y;
            double width;
        };
        QList<Line> lines;
        double height = -l.leading;
        double width = 0;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(r.width());
            height += l.leading;
            height = std::ceil(height);
            QStringView t = QStringView(s).mid(line.textStart(), line.textLength());
            while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar::LineSeparator))
                t.chop(1);
            const double w = widthOf(l, t);
            lines.append(Line{ t, height, w });
            height += line.ascent() + line.descent();
            width = qMax(width, w);
            if (height >= r.height())
                break; // Qt lays out no line below the rectangle
        }
        layout.endLayout();
        const double yoff = flags & Qt::AlignBottom ? r.height() - height
            : flags & Qt::AlignVCenter             ? (r.height() - height) / 2
                                                   : 0;
        const double boundsX = flags & Qt::AlignRight ? r.width() - width
            : flags & Qt::AlignHCenter                ? (r.width() - width) / 2
                                                      : 0;
        const bool clip = boundsX < -0.01 || boundsX + width > r.width() + 0.01 || yoff < -0.01 || yoff + height > r.height() + 0.01;
        if (clip)
            clipTo(r);
        for (const Line& line : lines) {
            const double xoff = flags & Qt::AlignRight ? r.width() - line.width
                : flags & Qt::AlignHCenter            ? (r.width() - line.width) / 2
                                                      : 0;
            const double baseline = r.y() + yoff + line.y + l.ascent;
            if (!line.text.isEmpty())
                showLine(l, look.color, r.x() + xoff, baseline, line.text);
            if (look.style.underline)
                underline(l, look.color, r.x() + xoff, baseline, line.width);
        }
        if (clip)
            unclip();
    }

    void drawLine(const PageItem& it)
    {
        endText();
        // Qt's pen ends square, half its width past each end.
        setStroke(it.color(), it.pen());
        HPDF_Page_SetLineCap(page, HPDF_PROJECTING_SCUARE_END);
        HPDF_Page_MoveTo(page, it.x, HPDF_REAL(py(it.y)));
        HPDF_Page_LineTo(page, HPDF_REAL(double(it.x) + it.w), HPDF_REAL(py(double(it.y) + it.h)));
        HPDF_Page_Stroke(page);
    }

    void fillRect(const QRectF& r, QRgb color)
    {
        endText();
        setFill(color);
        HPDF_Page_Rectangle(page, HPDF_REAL(r.x()), HPDF_REAL(py(r.bottom())), HPDF_REAL(r.width()), HPDF_REAL(r.height()));
        HPDF_Page_Fill(page);
    }

    void drawFrame(const PageItem& it)
    {
        const QRectF r = it.rect();
        if (it.c)
            fillRect(r, it.c);
        endText();
        setStroke(it.color(), it.pen());
        HPDF_Page_SetLineJoin(page, HPDF_MITER_JOIN);
        HPDF_Page_Rectangle(page, HPDF_REAL(r.x()), HPDF_REAL(py(r.bottom())), HPDF_REAL(r.width()), HPDF_REAL(r.height()));
        HPDF_Page_Stroke(page);
    }

    void drawBars(const Page& pg, const PageItem& it)
    {
        const QVector<QRectF>& bars = pg.bars(it);
        if (bars.isEmpty())
            return;
        endText();
        setFill(it.color());
        const QRectF r = it.rect();
        for (const QRectF& b : bars)
            HPDF_Page_Rectangle(page, HPDF_REAL(r.left() + b.left() * r.width()), HPDF_REAL(py(r.top() + b.bottom() * r.height())),
                                HPDF_REAL(b.width() * r.width()), HPDF_REAL(b.height() * r.height()));
        HPDF_Page_Fill(page);
    }

    HPDF_Image imageOf(const QImage& img)
    {
        if (const auto it = images.constFind(img.cacheKey()); it != images.constEnd())
            return *it;
        const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
        const int w = rgb.width(), h = rgb.height();
        QByteArray bytes;
        bytes.reserve(qsizetype(w) * h * 3);
        for (int y = 0; y < h; ++y)
            bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(w) * 3);
        HPDF_Image image = HPDF_LoadRawImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(bytes.constData()), HPDF_UINT(w),
                                                    HPDF_UINT(h), HPDF_CS_DEVICE_RGB, 8);
        if (image && img.hasAlphaChannel()) {
            const QImage alpha = img.convertToFormat(QImage::Format_Alpha8);
            QByteArray a;
            a.reserve(qsizetype(w) * h);
            for (int y = 0; y < h; ++y)
                a.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), w);
            HPDF_Image mask = HPDF_LoadRawImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(a.constData()), HPDF_UINT(w),
                                                       HPDF_UINT(h), HPDF_CS_DEVICE_GRAY, 8);
            if (mask)
                HPDF_Image_AddSMask(image, mask);
        }
        check();
        images.insert(img.cacheKey(), image);
        return image;
    }

    void drawImage(const Page& pg, const PageItem& it)
    {
        const QImage img = pg.image(it);
        if (img.isNull())
            return;
        endText();
        // Fitted into the rectangle with its proportions kept, at the rectangle's top left.
        const QRectF r = it.rect();
        const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
        HPDF_Page_DrawImage(page, imageOf(img), HPDF_REAL(r.x()), HPDF_REAL(py(r.y() + s.height())), HPDF_REAL(s.width()),
                            HPDF_REAL(s.height()));
    }

    void startDrawing(HPDF_Page pg)
    {
        page = pg;
        inText = false;
        curFont = nullptr;
        curSize = -1;
        fillSet = false;
    }
};

PdfWriter::PdfWriter(const QString& path, const QString& title, const QPageLayout& layout)
    : PdfWriter(path, title)
{
    startDocument(layout);
}

void PdfWriter::startDocument(const QPageLayout& layout)
{
    const QSizeF size = layout.fullRect(QPageLayout::Point).size();
    d->pageW = size.width();
    d->pageH = size.height();
}

PdfWriter::PdfWriter(const QString& path, const QString& title)
    : d(std::make_unique<State>())
{
    d->path = path;
    d->pageW = 612; // Letter until the layout is given
    d->pageH = 792;
    d->tmp = temporaryBeside(path);
    d->pdf = HPDF_New(State::onError, d.get());
    if (!d->pdf) {
        QFile::remove(d->tmp);
        d->fail(QStringLiteral("there is not enough memory"));
    }
    HPDF_SetCompressionMode(d->pdf, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(d->pdf);
    HPDF_SetCurrentEncoder(d->pdf, "UTF-8");
    HPDF_SetInfoAttr(d->pdf, HPDF_INFO_CREATOR, "RidovAdedu");
    HPDF_SetInfoAttr(d->pdf, HPDF_INFO_TITLE, title.toUtf8().constData());
    try {
        d->check();
    } catch (...) {
        HPDF_Free(d->pdf);
        d->pdf = nullptr;
        QFile::remove(d->tmp);
        throw;
    }
}

PdfWriter::~PdfWriter()
{
    if (d->pdf)
        HPDF_Free(d->pdf);
    if (!d->finished && !d->tmp.isEmpty())
        QFile::remove(d->tmp);
}

int PdfWriter::pageCount() const { return int(d->pages.size()); }

void PdfWriter::addPage(const Page& page, const QVector<TextLook>& looks)
{
    State& s = *d;
    HPDF_Page pg = HPDF_AddPage(s.pdf);
    s.check();
    HPDF_Page_SetWidth(pg, HPDF_REAL(s.pageW));
    HPDF_Page_SetHeight(pg, HPDF_REAL(s.pageH));
    s.pages.push_back(pg);
    if (s.looks != &looks)
        s.lookRes.clear();
    s.looks = &looks;
    s.lookRes.resize(size_t(looks.size()));
    s.startDrawing(pg);
    const QString& mark = pagesMark();
    for (const PageItem& it : page.items()) {
        switch (it.kind) {
        case DocItem::Text: {
            if (it.look >= looks.size())
                break;
            const QStringView t = page.text(it);
            if (t.contains(mark)) {
                s.deferred.append(Deferred{ int(s.pages.size()) - 1, it, t.toString() });
                break;
            }
            s.drawText(it, t, looks[it.look], it.look);
            break;
        }
        case DocItem::Line: s.drawLine(it); break;
        case DocItem::Fill: s.fillRect(it.rect(), it.color()); break;
        case DocItem::Frame: s.drawFrame(it); break;
        case DocItem::Bars: s.drawBars(page, it); break;
        case DocItem::Image: s.drawImage(page, it); break;
        }
    }
    s.endText();
    s.check();
    if (!packPage(pg))
        s.fail(QStringLiteral("a page could not be compressed"));
}

void PdfWriter::finish(const std::function<int(int page)>& pagesOf)
{
    State& s = *d;
    if (s.pages.empty())
        s.fail(QStringLiteral("the report has no page to write"));
    // The texts that show the number of pages, on the pages they belong to.
    int reopened = -1;
    for (const Deferred& t : std::as_const(s.deferred)) {
        HPDF_Page page = s.pages[size_t(t.page)];
        if (t.page != reopened) {
            if (!reopenPage(s.pdf, page))
                s.fail(QStringLiteral("a page could not be completed"));
            reopened = t.page;
        }
        s.startDrawing(page);
        QString text = t.text;
        text.replace(pagesMark(), QString::number(pagesOf ? pagesOf(t.page) : int(s.pages.size())));
        s.drawText(t.item, text, (*s.looks)[t.item.look], t.item.look);
        s.endText();
    }
    s.looks = nullptr;
    s.check();
    if (HPDF_SaveToFile(s.pdf, QFile::encodeName(s.tmp).constData()) != HPDF_OK || s.error)
        s.fail(QStringLiteral("the PDF file could not be saved (error 0x%1)").arg(uint(s.error), 4, 16, QChar('0')));
    HPDF_Free(s.pdf);
    s.pdf = nullptr;
    moveInto(s.tmp, s.path);
    s.finished = true;
}

void writePdf(const Document& doc, const QString& path, const QString& title)
{
    if (doc.pageCount() == 0)
        throw ReportError(QStringLiteral("the report has no page to write"));
    PdfWriter w(path, title, doc.layout);
    for (const Page& p : doc.pages)
        w.addPage(p, doc.looks);
    w.finish();
}

} // namespace reporting
