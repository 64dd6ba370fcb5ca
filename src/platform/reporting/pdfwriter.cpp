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

#include <charconv>
#include <string>
#include <algorithm>
#include <cmath>
#include <deque>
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

// A page's drawing as content-stream operators. The writer builds the stream
// itself rather than through libharu's page operators, each of which clears a
// buffer of its own and copies its few bytes in one at a time: a long report's
// pages are mostly a few operators repeated thousands of times.
class Content {
public:
    void clear() { m_out.clear(); }
    const std::string& bytes() const { return m_out; }

    // A number in thousandths (at most three decimals, no exponent), then a space.
    Content& milli(long long m)
    {
        char buf[32];
        char* at = buf;
        if (m < 0) {
            *at++ = '-';
            m = -m;
        }
        at = std::to_chars(at, buf + sizeof buf, m / 1000).ptr;
        if (int frac = int(m % 1000)) {
            *at++ = '.';
            for (int unit = 100; frac; unit /= 10) {
                *at++ = char('0' + frac / unit);
                frac %= unit;
            }
        }
        *at++ = ' ';
        m_out.append(buf, at - buf);
        return *this;
    }
    Content& num(double v) { return milli(llround(v * 1000)); }
    Content& op(const char* text)
    {
        m_out.append(text);
        return *this;
    }
    Content& name(const char* name)
    {
        m_out += '/';
        m_out += name;
        m_out += ' ';
        return *this;
    }
    Content& rgb(QRgb c, const char* op)
    {
        return num(qRed(c) / 255.0).num(qGreen(c) / 255.0).num(qBlue(c) / 255.0).op(op);
    }
    Content& rect(const QRectF& r, double pageH)
    {
        return num(r.x()).num(pageH - r.bottom()).num(r.width()).num(r.height()).op("re\012");
    }
    // A text as libharu's UTF-8 encoding shows it: two bytes a character, the
    // character's UTF-16 unit, big-endian; a character past them (a surrogate
    // pair) as a space. Written as a literal string, the bytes as they are but
    // for the few a literal string escapes.
    Content& showText(QStringView text)
    {
        m_out += '(';
        const auto byte = [&](unsigned char b) {
            if (b == '(' || b == ')' || b == '\\') {
                m_out += '\\';
                m_out += char(b);
            } else if (b == '\r' || b == '\n') {
                m_out += b == '\r' ? "\\r" : "\\n"; // a line end as it is would read as \n
            } else {
                m_out += char(b);
            }
        };
        const auto unit = [&](char16_t u) {
            byte(uchar(u >> 8));
            byte(uchar(u & 0xFF));
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            if (!QChar::isSurrogate(u)) {
                unit(u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                unit(u' ');
                ++i;
            } else {
                // A half alone: what its UTF-8 (as Qt encodes it) reads as.
                const QByteArray b = text.mid(i, 1).toUtf8();
                const auto c = [&](int k) { return char16_t(uchar(b.at(k)) & 0x3F); };
                unit(b.size() == 1 ? char16_t(uchar(b[0]))
                     : b.size() == 3 ? char16_t(((uchar(b[0]) & 0x0F) << 12) | (c(1) << 6) | c(2))
                                     : u' ');
            }
        }
        m_out += ") Tj\012";
        return *this;
    }

private:
    std::string m_out; // appends a character without a call, unlike QByteArray
};

// libharu keeps every page's drawing in memory, at full size, until the file
// is saved. A finished page's drawing is deflated at once instead and written
// to a file of the writer's own (a Spill), and the page's content stream reads
// it back from there while libharu saves the document (marked as deflated,
// libharu then copies it as it is): a long report's drawings never wait in
// memory.
HPDF_STATUS writeFlateFilter(HPDF_Dict, HPDF_Stream stream)
{
    return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

// Deflates page after page with one compressor, reset between pages rather
// than made anew (its tables are large and cleared when made).
class Packer {
public:
    Packer() { m_ready = deflateInit(&m_z, Z_BEST_SPEED) == Z_OK; }
    ~Packer()
    {
        if (m_ready)
            deflateEnd(&m_z);
    }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    // The drawing deflated, or null when it could not be.
    const std::string* pack(const std::string& drawing)
    {
        if (!m_ready || deflateReset(&m_z) != Z_OK)
            return nullptr;
        m_out.resize(deflateBound(&m_z, uLong(drawing.size())));
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(drawing.data()));
        m_z.avail_in = uInt(drawing.size());
        m_z.next_out = reinterpret_cast<Bytef*>(m_out.data());
        m_z.avail_out = uInt(m_out.size());
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            return nullptr;
        m_out.resize(m_z.total_out);
        return &m_out;
    }

private:
    z_stream m_z{};
    bool m_ready = false;
    std::string m_out;
};

// The finished drawings of the pages, deflated, one after another in a file
// beside the PDF file; each page's content stream is a window on its part.
class Spill {
public:
    // One drawing's place in the file, and where libharu reads in it.
    struct Part {
        Spill* spill = nullptr;
        qint64 offset = 0;
        HPDF_UINT size = 0;
        HPDF_UINT pos = 0;
    };

    ~Spill() { close(); }
    bool open(const QString& path)
    {
        m_file.setFileName(path);
        return m_file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    void close()
    {
        if (m_file.isOpen()) {
            m_file.close();
            m_file.remove();
        }
    }
    // The bytes written at the end of the file; null when they could not be.
    Part* append(const std::string& bytes)
    {
        if (!m_file.seek(m_end) || m_file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return nullptr;
        m_parts.push_back(Part{ this, m_end, HPDF_UINT(bytes.size()), 0 });
        m_end += qint64(bytes.size());
        return &m_parts.back();
    }
    // A stream of libharu's that reads the part.
    static HPDF_Stream streamOf(HPDF_MMgr mmgr, Part* part)
    {
        return HPDF_CallbackReader_New(mmgr, read, seek, tell, size, part);
    }

private:
    static Part& partOf(HPDF_Stream s) { return *static_cast<Part*>(s->attr); }
    static HPDF_STATUS read(HPDF_Stream s, HPDF_BYTE* buf, HPDF_UINT* wanted)
    {
        Part& p = partOf(s);
        const HPDF_UINT n = std::min(*wanted, p.size - std::min(p.pos, p.size));
        QFile& f = p.spill->m_file;
        if (n > 0 && (!f.seek(p.offset + p.pos) || f.read(reinterpret_cast<char*>(buf), n) != qint64(n))) {
            *wanted = 0;
            return HPDF_SetError(s->error, HPDF_FILE_IO_ERROR, 0);
        }
        p.pos += n;
        *wanted = n;
        return p.pos >= p.size ? HPDF_STREAM_EOF : HPDF_OK;
    }
    static HPDF_STATUS seek(HPDF_Stream s, HPDF_INT pos, HPDF_WhenceMode mode)
    {
        Part& p = partOf(s);
        const qint64 at = (mode == HPDF_SEEK_SET ? 0 : mode == HPDF_SEEK_CUR ? qint64(p.pos) : qint64(p.size)) + pos;
        if (at < 0 || at > qint64(p.size))
            return HPDF_SetError(s->error, HPDF_FILE_IO_ERROR, 0);
        p.pos = HPDF_UINT(at);
        return HPDF_OK;
    }
    static HPDF_INT32 tell(HPDF_Stream s) { return HPDF_INT32(partOf(s).pos); }
    static HPDF_UINT32 size(HPDF_Stream s) { return partOf(s).size; }

    QFile m_file;
    qint64 m_end = 0;
    std::deque<Part> m_parts; // never moved: libharu's streams point at them
};

// The contents dictionary takes the drawing from the spill: deflated, written
// there, and read back from there when the document is saved.
bool spillContents(HPDF_MMgr mmgr, HPDF_Dict contents, const std::string& drawing, Packer& packer, Spill& spill)
{
    const std::string* packed = packer.pack(drawing);
    Spill::Part* part = packed ? spill.append(*packed) : nullptr;
    HPDF_Stream stream = part ? Spill::streamOf(mmgr, part) : nullptr;
    if (!stream)
        return false;
    HPDF_Stream_Free(contents->stream);
    contents->stream = stream;
    contents->filter = HPDF_STREAM_FILTER_NONE;
    contents->write_fn = writeFlateFilter;
    return true;
}

bool packPage(HPDF_Doc pdf, HPDF_Page page, const std::string& drawing, Packer& packer, Spill& spill)
{
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    if (HPDF_Stream_Size(attr->contents->stream) != 0 || !spillContents(pdf->mmgr, attr->contents, drawing, packer, spill))
        return false;
    attr->stream = attr->contents->stream; // nothing draws on it after this
    return true;
}

// What is drawn on a packed page later (the number of pages) goes into a
// content stream of its own, spilled as the first was.
bool addToPage(HPDF_Doc pdf, HPDF_Page page, const std::string& drawing, Packer& packer, Spill& spill)
{
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    HPDF_Dict more = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
    HPDF_Array both = HPDF_Array_New(pdf->mmgr);
    if (!more || !both || HPDF_Array_Add(both, attr->contents) != HPDF_OK || HPDF_Array_Add(both, more) != HPDF_OK
        || HPDF_Dict_Add(page, "Contents", both) != HPDF_OK)
        return false;
    attr->contents = more;
    if (!spillContents(pdf->mmgr, more, drawing, packer, spill))
        return false;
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

    // The page being drawn, its drawing so far and what it has set.
    HPDF_Page page = nullptr;
    Content out;
    Packer packer;
    Spill spill;
    std::vector<std::pair<HPDF_Font, const char*>> pageFonts;
    bool inText = false;
    long long lineX = 0, lineY = 0; // the text line's start, in thousandths of a point
    HPDF_Font curFont = nullptr;
    double curSize = -1;
    QRgb curFill = 0, curStroke = 0;
    bool fillSet = false, strokeSet = false;
    double curLineWidth = -1;
    int curLineCap = -1, curLineJoin = -1;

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
            out.op("ET\012");
            inText = false;
        }
    }
    void setFill(QRgb c)
    {
        if (!fillSet || curFill != c) {
            out.rgb(c, "rg\012");
            curFill = c;
            fillSet = true;
        }
    }
    void setStroke(QRgb c, double width)
    {
        if (!strokeSet || curStroke != c) {
            out.rgb(c, "RG\012");
            curStroke = c;
            strokeSet = true;
        }
        if (curLineWidth != width) {
            out.num(width).op("w\012");
            curLineWidth = width;
        }
    }
    void setLineCap(int cap)
    {
        if (curLineCap != cap) {
            out.milli(cap * 1000).op("J\012");
            curLineCap = cap;
        }
    }

    // The page's name for a font, asked of libharu once a page (it adds the
    // font to the page's resources).
    const char* fontName(HPDF_Font font)
    {
        for (const auto& [f, name] : pageFonts)
            if (f == font)
                return name;
        const char* name = HPDF_Page_GetLocalFontName(page, font);
        if (!name)
            fail(QStringLiteral("a font could not be added to a page"));
        pageFonts.emplace_back(font, name);
        return name;
    }

    // One line of text with its baseline's left end at (x, baseline). Each
    // line moves from the last one's start, as a text object's lines do, in
    // thousandths of a point, so that the moves add up to the place exactly.
    void showLine(const LookRes& l, QRgb color, double x, double baseline, QStringView text)
    {
        if (text.isEmpty())
            return;
        if (!inText) {
            out.op("BT\012");
            inText = true;
            curFont = nullptr;
            lineX = lineY = 0;
        }
        if (curFont != l.font->font || curSize != l.size) {
            out.name(fontName(l.font->font)).num(l.size).op("Tf\012");
            curFont = l.font->font;
            curSize = l.size;
        }
        setFill(color);
        const long long mx = llround(x * 1000), my = llround(py(baseline) * 1000);
        out.milli(mx - lineX).milli(my - lineY).op("Td ").showText(text);
        lineX = mx;
        lineY = my;
    }

    void underline(const LookRes& l, QRgb color, double x, double baseline, double width)
    {
        endText();
        setStroke(color, l.lineWidth);
        setLineCap(0); // butt
        const double y = py(baseline + l.underlinePos);
        out.num(x).num(y).op("m ").num(x + width).num(y).op("l S\012");
    }

    void clipTo(const QRectF& r)
    {
        endText();
        out.op("q ").rect(r, pageH).op("W n\012");
    }
    void unclip()
    {
        endText();
        out.op("Q\012");
        // The graphics state is back to what it was before the clip.
        forgetState();
    }
    void forgetState()
    {
        curFont = nullptr;
        curSize = -1;
        fillSet = strokeSet = false;
        curLineWidth = -1;
        curLineCap = curLineJoin = -1;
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
        setLineCap(2); // projecting square
        out.num(it.x).num(py(it.y)).op("m ").num(double(it.x) + it.w).num(py(double(it.y) + it.h)).op("l S\012");
    }

    void fillRect(const QRectF& r, QRgb color)
    {
        endText();
        setFill(color);
        out.rect(r, pageH).op("f\012");
    }

    void drawFrame(const PageItem& it)
    {
        const QRectF r = it.rect();
        if (it.c)
            fillRect(r, it.c);
        endText();
        setStroke(it.color(), it.pen());
        if (curLineJoin != 0) {
            out.op("0 j\012"); // miter
            curLineJoin = 0;
        }
        out.rect(r, pageH).op("S\012");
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
            out.num(r.left() + b.left() * r.width()).num(py(r.top() + b.bottom() * r.height())).num(b.width() * r.width())
                .num(b.height() * r.height()).op("re\012");
        out.op("f\012");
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
        const char* name = HPDF_Page_GetXObjectName(page, imageOf(img));
        if (!name)
            fail(QStringLiteral("a picture could not be added to a page"));
        out.op("q ").num(s.width()).op("0 0 ").num(s.height()).num(r.x()).num(py(r.y() + s.height())).op("cm ").name(name).op(
            "Do Q\012");
    }

    void startDrawing(HPDF_Page pg)
    {
        page = pg;
        out.clear();
        pageFonts.clear();
        inText = false;
        forgetState();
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
    if (!d->spill.open(temporaryBeside(path))) {
        QFile::remove(d->tmp);
        d->fail(QStringLiteral("its pages cannot be written beside it"));
    }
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
    if (!packPage(s.pdf, pg, s.out.bytes(), s.packer, s.spill))
        s.fail(QStringLiteral("a page could not be compressed"));
}

void PdfWriter::finish(const std::function<int(int page)>& pagesOf)
{
    State& s = *d;
    if (s.pages.empty())
        s.fail(QStringLiteral("the report has no page to write"));
    // The texts that show the number of pages, on the pages they belong to
    // (each page's together: they come in order of their pages).
    for (qsizetype i = 0; i < s.deferred.size();) {
        const int at = s.deferred[i].page;
        HPDF_Page page = s.pages[size_t(at)];
        s.startDrawing(page);
        for (; i < s.deferred.size() && s.deferred[i].page == at; ++i) {
            const Deferred& t = s.deferred[i];
            QString text = t.text;
            text.replace(pagesMark(), QString::number(pagesOf ? pagesOf(t.page) : int(s.pages.size())));
            s.drawText(t.item, text, (*s.looks)[t.item.look], t.item.look);
        }
        s.endText();
        s.check();
        if (!addToPage(s.pdf, page, s.out.bytes(), s.packer, s.spill))
            s.fail(QStringLiteral("a page could not be completed"));
    }
    s.looks = nullptr;
    s.check();
    if (HPDF_SaveToFile(s.pdf, QFile::encodeName(s.tmp).constData()) != HPDF_OK || s.error)
        s.fail(QStringLiteral("the PDF file could not be saved (error 0x%1)").arg(uint(s.error), 4, 16, QChar('0')));
    HPDF_Free(s.pdf);
    s.pdf = nullptr;
    s.spill.close();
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
