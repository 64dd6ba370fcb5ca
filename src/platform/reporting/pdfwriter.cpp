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
#include <zlib.h>

#include <charconv>
#include <string>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <sstream>
#include <string_view>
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

// The file itself: the writer writes each finished page into it at once
// (its drawing deflated, as an object of the file) and keeps only the page's
// object numbers; libharu holds the fonts and pictures alone, and its objects
// are copied into the file at the end, renumbered after the writer's own.
class PdfFile {
public:
    // Object 1 is the page tree, 2 the resources every page shares.
    static constexpr int kPageTree = 1, kResources = 2;

    bool open(const QString& path)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        m_offsets.assign(2, -1);
        return write("%PDF-1.4\012%\342\343\317\323\012");
    }
    void close() { m_file.close(); }
    bool ok() const { return m_ok; }
    qint64 position() const { return m_file.pos(); }

    int newObject()
    {
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }
    int objectCount() const { return int(m_offsets.size()); }
    // Starts object `number` where the file stands.
    bool begin(int number)
    {
        m_offsets[size_t(number - 1)] = m_file.pos();
        return write(std::to_string(number) + " 0 obj\012");
    }
    bool write(std::string_view bytes)
    {
        m_ok = m_ok && m_file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
        return m_ok;
    }
    // A new object of a deflated drawing; its number.
    int writeStream(const std::string& packed)
    {
        const int n = newObject();
        begin(n);
        write("<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\012stream\012");
        write(packed);
        write("\012endstream\012endobj\012");
        return n;
    }
    // The cross-reference table and the trailer, after every object.
    bool finish(int catalog, int info)
    {
        const qint64 xref = m_file.pos();
        std::string out = "xref\0120 " + std::to_string(m_offsets.size() + 1) + "\0120000000000 65535 f\015\012";
        char entry[32];
        for (const qint64 at : m_offsets) {
            std::snprintf(entry, sizeof entry, "%010lld %05d %c\015\012", at < 0 ? 0LL : (long long)at, at < 0 ? 65535 : 0,
                          at < 0 ? 'f' : 'n');
            out += entry;
        }
        out += "trailer\012<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root " + std::to_string(catalog) + " 0 R";
        if (info > 0)
            out += " /Info " + std::to_string(info) + " 0 R";
        out += " >>\012startxref\012" + std::to_string(xref) + "\012%%EOF\012";
        return write(out) && m_file.flush();
    }

private:
    QFile m_file;
    std::vector<qint64> m_offsets; // by object number - 1; -1 not written
    bool m_ok = true;
};

// The references of a part of a libharu object ("N 0 R") moved by `base`;
// strings (literal and hexadecimal) are copied as they are.
std::string renumbered(std::string_view in, int base)
{
    std::string out;
    out.reserve(in.size() + 16);
    const auto delimiter = [](char c) { return std::isspace(uchar(c)) || std::strchr("()<>[]{}/%", c); };
    size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '(') { // a literal string, its parentheses balanced but for escaped ones
            int depth = 0;
            const size_t from = i;
            for (; i < in.size(); ++i) {
                if (in[i] == '\\') {
                    ++i;
                    continue;
                }
                if (in[i] == '(')
                    ++depth;
                else if (in[i] == ')' && --depth == 0)
                    break;
            }
            out.append(in.substr(from, i + 1 - from));
            ++i;
            continue;
        }
        if (c == '<' && i + 1 < in.size() && in[i + 1] == '<') { // a dictionary's start
            out += "<<";
            i += 2;
            continue;
        }
        if (c == '<') { // a hexadecimal string
            const size_t end = in.find('>', i);
            const size_t to = end == std::string_view::npos ? in.size() : end + 1;
            out.append(in.substr(i, to - i));
            i = to;
            continue;
        }
        if (std::isdigit(uchar(c)) && (i == 0 || delimiter(in[i - 1]))) {
            // "N G R": a reference, renumbered; any other number as it is.
            size_t j = i;
            while (j < in.size() && std::isdigit(uchar(in[j])))
                ++j;
            size_t k = j;
            while (k < in.size() && std::isspace(uchar(in[k])))
                ++k;
            size_t g = k;
            while (g < in.size() && std::isdigit(uchar(in[g])))
                ++g;
            size_t r = g;
            while (r < in.size() && std::isspace(uchar(in[r])))
                ++r;
            if (g > k && k > j && r > g && r < in.size() && in[r] == 'R' && (r + 1 == in.size() || delimiter(in[r + 1]))) {
                out += std::to_string(std::stoll(std::string(in.substr(i, j - i))) + base);
                out.append(in.substr(j, r + 1 - j));
                i = r + 1;
                continue;
            }
            out.append(in.substr(i, j - i));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// libharu's document (its fonts and pictures) as it saved it, copied object by
// object into the file with numbers after `base`. Returns libharu's info
// dictionary's new number (0 when none), or -1 when its bytes cannot be read.
int copyObjects(std::string_view saved, int base, PdfFile& file)
{
    const size_t sx = saved.rfind("startxref");
    if (sx == std::string_view::npos)
        return -1;
    const size_t xref = size_t(std::strtoll(std::string(saved.substr(sx + 9, 24)).c_str(), nullptr, 10));
    if (xref >= saved.size() || saved.substr(xref, 4) != "xref")
        return -1;
    // The table: "first count" then one line an object (offset, generation, n or f).
    const size_t trailer = saved.find("trailer", xref);
    if (trailer == std::string_view::npos)
        return -1;
    std::istringstream table{ std::string(saved.substr(xref + 4, trailer - xref - 4)) };
    long long first = 0, count = 0;
    table >> first >> count;
    std::vector<std::pair<long long, int>> objects; // offset, number
    for (long long k = 0; k < count; ++k) {
        long long offset = 0, gen = 0;
        std::string kind;
        if (!(table >> offset >> gen >> kind))
            return -1;
        if (kind == "n")
            objects.emplace_back(offset, int(first + k));
    }
    std::sort(objects.begin(), objects.end());
    for (size_t k = 0; k < objects.size(); ++k) {
        const size_t from = size_t(objects[k].first);
        const size_t to = k + 1 < objects.size() ? size_t(objects[k + 1].first) : xref;
        if (from >= to || to > saved.size())
            return -1;
        const std::string_view whole = saved.substr(from, to - from);
        const size_t head = whole.find("obj");
        const size_t tail = whole.rfind("endobj");
        if (head == std::string_view::npos || tail == std::string_view::npos || tail < head)
            return -1;
        const std::string_view body = whole.substr(head + 3, tail - head - 3);
        while (file.objectCount() < base + objects[k].second)
            file.newObject();
        file.begin(base + objects[k].second);
        // A stream's data is copied as it is, its dictionary renumbered.
        static constexpr std::string_view kStream = "\012stream\015\012";
        const size_t data = body.find(kStream);
        if (data == std::string_view::npos) {
            file.write(renumbered(body, base));
        } else {
            const size_t end = body.rfind("\012endstream");
            if (end == std::string_view::npos || end < data)
                return -1;
            file.write(renumbered(body.substr(0, data), base));
            file.write(body.substr(data, end - data));
            file.write(body.substr(end));
        }
        file.write("endobj\012");
    }
    const std::string rest{ saved.substr(trailer) };
    const size_t info = rest.find("/Info");
    return info == std::string::npos ? 0 : int(std::strtol(rest.c_str() + info + 5, nullptr, 10)) + base;
}

} // namespace

struct PdfWriter::State {
    QString path;
    QString tmp;
    double pageW = 0, pageH = 0;
    HPDF_Doc pdf = nullptr;
    HPDF_STATUS error = 0, detail = 0;
    bool finished = false;
    PdfFile file;
    // Each page written: its drawing's object, and that of what is drawn on it at the end (0: none).
    struct PageObjects {
        int contents = 0, more = 0;
    };
    std::vector<PageObjects> pages;
    QHash<QString, LoadedFont*> fonts; // family|b|i -> loaded font
    std::vector<std::unique_ptr<LoadedFont>> fontStore;
    const QVector<TextLook>* looks = nullptr;
    std::vector<LookRes> lookRes;      // of `looks`, made when first drawn
    QHash<qint64, HPDF_Image> images;  // by QImage::cacheKey: a picture on every page is written once
    QList<Deferred> deferred;

    // The names the pages' shared resources give the fonts and pictures (never moved).
    std::deque<std::pair<HPDF_Font, std::string>> fontNames;
    std::deque<std::pair<HPDF_Image, std::string>> imageNames;

    // The page being drawn, its drawing so far and what it has set.
    Content out;
    Packer packer;
    const char* lastFontName = nullptr;
    HPDF_Font lastFont = nullptr;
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

    // The name of a font in the resources every page shares.
    const char* fontName(HPDF_Font font)
    {
        if (font == lastFont)
            return lastFontName;
        const auto at = std::find_if(fontNames.begin(), fontNames.end(), [&](const auto& f) { return f.first == font; });
        const std::string& name = at != fontNames.end()
                                      ? at->second
                                      : fontNames.emplace_back(font, "F" + std::to_string(fontNames.size() + 1)).second;
        lastFont = font;
        lastFontName = name.c_str();
        return lastFontName;
    }
    const char* imageName(HPDF_Image image)
    {
        const auto at = std::find_if(imageNames.begin(), imageNames.end(), [&](const auto& i) { return i.first == image; });
        if (at != imageNames.end())
            return at->second.c_str();
        return imageNames.emplace_back(image, "X" + std::to_string(imageNames.size() + 1)).second.c_str();
    }

    // A page's drawing, deflated, as a new object of the file; its number.
    int writeDrawing()
    {
        const std::string* packed = packer.pack(out.bytes());
        const int n = packed ? file.writeStream(*packed) : 0;
        if (!n || !file.ok())
            fail(QStringLiteral("a page could not be written"));
        return n;
    }

    // The objects only the end gives: the texts showing the number of pages
    // (their own drawings), each page, libharu's fonts and pictures, the
    // shared resources, the page tree and the catalogue; then the table.
    void writeEnd(const std::function<int(int page)>& pagesOf);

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
        const char* name = imageName(imageOf(img));
        out.op("q ").num(s.width()).op("0 0 ").num(s.height()).num(r.x()).num(py(r.y() + s.height())).op("cm ").name(name).op(
            "Do Q\012");
    }

    void startDrawing()
    {
        out.clear();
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
    if (!d->file.open(d->tmp)) {
        QFile::remove(d->tmp);
        d->fail(QStringLiteral("it cannot be opened for writing"));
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
        d->file.close();
        QFile::remove(d->tmp);
        throw;
    }
}

PdfWriter::~PdfWriter()
{
    if (d->pdf)
        HPDF_Free(d->pdf);
    d->file.close();
    if (!d->finished && !d->tmp.isEmpty())
        QFile::remove(d->tmp);
}

int PdfWriter::pageCount() const { return int(d->pages.size()); }

void PdfWriter::addPage(const Page& page, const QVector<TextLook>& looks)
{
    State& s = *d;
    s.pages.emplace_back();
    if (s.looks != &looks)
        s.lookRes.clear();
    s.looks = &looks;
    s.lookRes.resize(size_t(looks.size()));
    s.startDrawing();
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
    s.pages.back().contents = s.writeDrawing();
}

void PdfWriter::finish(const std::function<int(int page)>& pagesOf)
{
    State& s = *d;
    if (s.pages.empty())
        s.fail(QStringLiteral("the report has no page to write"));
    s.writeEnd(pagesOf);
    s.file.close();
    moveInto(s.tmp, s.path);
    s.finished = true;
}

void PdfWriter::State::writeEnd(const std::function<int(int page)>& pagesOf)
{
    // The texts that show the number of pages, on the pages they belong to
    // (each page's together: they come in order of their pages).
    for (qsizetype i = 0; i < deferred.size();) {
        const int at = deferred[i].page;
        startDrawing();
        for (; i < deferred.size() && deferred[i].page == at; ++i) {
            const Deferred& t = deferred[i];
            QString text = t.text;
            text.replace(pagesMark(), QString::number(pagesOf ? pagesOf(t.page) : int(pages.size())));
            drawText(t.item, text, (*looks)[t.item.look], t.item.look);
        }
        endText();
        check();
        pages[size_t(at)].more = writeDrawing();
    }
    deferred.clear();
    looks = nullptr;
    // The pages, children of the page tree, drawing with the shared resources.
    const auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    std::string box = "/MediaBox [0 0 ";
    {
        Content c;
        c.num(pageW).num(pageH);
        box += c.bytes() + "]";
    }
    std::string kids;
    kids.reserve(pages.size() * 10);
    for (const PageObjects& p : pages) {
        const int n = file.newObject();
        file.begin(n);
        file.write("<< /Type /Page /Parent " + ref(PdfFile::kPageTree) + " " + box + " /Resources " + ref(PdfFile::kResources)
                   + " /Contents " + (p.more ? "[" + ref(p.contents) + " " + ref(p.more) + "]" : ref(p.contents))
                   + " >>\012endobj\012");
        kids += ref(n) + " ";
    }
    // libharu's fonts and pictures, numbered after the writer's objects.
    check();
    if (HPDF_SaveToStream(pdf) != HPDF_OK || error)
        fail(QStringLiteral("its fonts could not be written (error 0x%1)").arg(uint(error), 4, 16, QChar('0')));
    std::string saved(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 got = HPDF_UINT32(saved.size());
    const HPDF_STATUS read = HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(saved.data()), &got);
    if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || got != saved.size())
        fail(QStringLiteral("its fonts could not be read back"));
    const int base = file.objectCount();
    const int info = copyObjects(saved, base, file);
    if (info < 0)
        fail(QStringLiteral("its fonts could not be copied"));
    const auto objectOf = [&](void* obj) { return int(static_cast<HPDF_Obj_Header*>(obj)->obj_id & 0x00FFFFFF) + base; };
    std::string res = "<< /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]";
    if (!fontNames.empty()) {
        res += " /Font <<";
        for (const auto& [font, name] : fontNames)
            res += " /" + name + " " + ref(objectOf(font));
        res += " >>";
    }
    if (!imageNames.empty()) {
        res += " /XObject <<";
        for (const auto& [image, name] : imageNames)
            res += " /" + name + " " + ref(objectOf(image));
        res += " >>";
    }
    file.begin(PdfFile::kResources);
    file.write(res + " >>\012endobj\012");
    file.begin(PdfFile::kPageTree);
    file.write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>\012endobj\012");
    const int catalog = file.newObject();
    file.begin(catalog);
    file.write("<< /Type /Catalog /Pages " + ref(PdfFile::kPageTree) + " >>\012endobj\012");
    if (!file.finish(catalog, info))
        fail(QStringLiteral("the file could not be written"));
    HPDF_Free(pdf);
    pdf = nullptr;
}

void writePdf(const Document& doc, const QString& path, const QString& title)
{
    if (doc.pageCount() == 0)
        throw ReportError(QStringLiteral("the report has no page to write"));
    PdfWriter w(path, title, doc.layout);
    for (const Page& p : doc.pages)
        w.addPage(p.unpacked(), doc.looks);
    w.finish();
}

} // namespace reporting
