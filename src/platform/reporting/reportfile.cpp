/*
 * Turns the text of a report file into a ReportDefinition, and splits the texts of list parameters
 * into values. load checks and decodes the file and passes its text to parse, which runs a Parser
 * over the lines. The Parser moves a single position forward: next() makes a Statement of words,
 * attributes and flags from a line, run() picks a handler by the first word, and block handlers
 * read on from the same position to their end line. A handler must therefore consume its whole
 * block before it returns. Errors leave as ReportError, and load puts the file name in front of
 * what parse reports.
 */
#include "reporting/reportfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <optional>

namespace reporting {

// Gives the length in points. A number without a unit counts as points already: 1in is 72, 20tw is
// 1, 10mm is about 28.35, and 12 stays 12. A negative length sets ok to false but still returns
// its value, and an unreadable one returns 0, so a caller that must tell bad input from zero has
// to pass ok.
double parseLength(const QString& text, bool* ok)
{
    QString t = text.trimmed().toLower();
    double factor = 1.0;
    struct Unit { const char* suffix; double points; };
    static const Unit units[] = { { "in", 72.0 }, { "mm", 72.0 / 25.4 }, { "cm", 72.0 / 2.54 },
                                  { "pt", 1.0 }, { "tw", 1.0 / 20.0 } };
    for (const Unit& u : units) {
        if (t.endsWith(QLatin1String(u.suffix))) {
            factor = u.points;
            t.chop(qsizetype(qstrlen(u.suffix)));
            break;
        }
    }
    bool good = false;
    const double v = t.trimmed().toDouble(&good);
    if (ok)
        *ok = good && v >= 0;
    return good ? v * factor : 0;
}

namespace {

// One statement of the file: its words, and its key=value attributes.
struct Statement {
    int line = 0;
    // The first word is the statement's keyword. Positions after it count words alone, since
    // attributes and flags are taken out wherever they stand in the line.
    QStringList words;
    QHash<QString, QString> attrs;
    QStringList flags; // attributes without a value ("bold")

    // A missing word reads as empty, so handlers can test for empty without counting the words
    // first.
    QString word(int i) const { return i < words.size() ? words[i] : QString(); }
    bool has(const QString& k) const { return attrs.contains(k) || flags.contains(k); }
    QString attr(const QString& k, const QString& fallback = {}) const { return attrs.value(k, fallback); }
};

[[noreturn]] void fail(int line, const QString& what)
{
    throw ReportError(QStringLiteral("line %1: %2").arg(line).arg(what));
}

struct Token {
    QString text;
    bool quoted = false;
};

// Splits a line into words; "quoted text" keeps its blanks ("" is a quote);
// # starts a comment outside quotes.
QList<Token> tokenize(const QString& line, int lineNo)
{
    QList<Token> out;
    Token cur;
    // Tells an empty quoted word from no word at all: "" sets it without adding text, and so
    // yields a word that keeps the later ones in position.
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == '"') {
            if (!inWord)
                cur.quoted = true; // a word that is all quoted text; key="value" stays an attribute
            inWord = true;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < line.size()) {
                if (line[j] == '"') {
                    // A doubled quote adds one quote and the text goes on: "5"" pipe" is the
                    // single word 5" pipe.
                    if (j + 1 < line.size() && line[j + 1] == '"') { cur.text += '"'; j += 2; continue; }
                    closed = true;
                    break;
                }
                cur.text += line[j++];
            }
            if (!closed)
                fail(lineNo, QStringLiteral("a quoted text is not closed"));
            // j stands on the closing quote and the loop's own step moves past it. inWord stays
            // true, so text that follows without a blank joins the same word.
            i = j;
            continue;
        }
        // A # inside a word is kept, which lets color=#c00000 reach colorOf without quotes.
        if (c == '#' && !inWord)
            break;
        if (c.isSpace()) {
            if (inWord) { out << cur; cur = Token{}; inWord = false; }
            continue;
        }
        inWord = true;
        cur.text += c;
    }
    if (inWord)
        out << cur;
    return out;
}

// Attributes without a value.
const QStringList& flagWords()
{
    static const QStringList f = { "bold", "italic", "underline", "sameline", "hidden", "newpage", "grow", "each",
                                   "restart-pages", "grid", "page-totals", "carry-forward", "highlight-bold" };
    return f;
}

// Sorts the tokens of a line into words, attributes and flags. The first token is a word whatever
// it looks like, so a line that is neither blank nor a comment has at least one word; next()
// relies on this to skip the others. A key given twice keeps its last value.
Statement statementOf(const QString& line, int lineNo)
{
    Statement s;
    s.line = lineNo;
    const QList<Token> toks = tokenize(line, lineNo);
    bool first = true;
    for (const Token& t : toks) {
        // Quoted text is never taken as an attribute or a flag: "a=b" and "bold" in quotes stay
        // words.
        if (!first && !t.quoted) {
            // The split is at the first =, so if="Qty=5" gives the key if and the value Qty=5. A
            // lone = has its index at 0 and stays a word.
            const qsizetype eq = t.text.indexOf('=');
            // key=value, but not a comparison word of a condition ("=" or "<>").
            if (eq > 0 && !t.text.startsWith('<')) {
                s.attrs.insert(t.text.left(eq).toLower(), t.text.mid(eq + 1));
                continue;
            }
            if (flagWords().contains(t.text.toLower())) {
                s.flags << t.text.toLower();
                continue;
            }
        }
        s.words << t.text;
        first = false;
    }
    return s;
}

Align alignOf(const Statement& s, Align fallback)
{
    const QString a = s.attr("align").toLower();
    if (a.isEmpty()) return fallback;
    if (a == "left") return Align::Left;
    if (a == "center" || a == "centre") return Align::Center;
    if (a == "right") return Align::Right;
    fail(s.line, QStringLiteral("unknown alignment \"%1\"").arg(a));
}

ValueType typeOf(const QString& t, int line)
{
    const QString v = t.toLower();
    if (v.isEmpty() || v == "auto") return ValueType::Auto;
    if (v == "text" || v == "string") return ValueType::Text;
    if (v == "number" || v == "numeric" || v == "currency") return ValueType::Number;
    if (v == "date" || v == "datetime") return ValueType::Date;
    if (v == "boolean" || v == "bool") return ValueType::Boolean;
    fail(line, QStringLiteral("unknown type \"%1\"").arg(t));
}

// An empty text means no barcode and is not an error, because a plain column passes its missing
// barcode= through here.
Symbology symbologyOf(const QString& t, int line)
{
    const QString v = t.toLower();
    if (v.isEmpty()) return Symbology::None;
    if (v == "code39") return Symbology::Code39;
    if (v == "code39-extended" || v == "code39ext") return Symbology::Code39Extended;
    if (v == "code128" || v == "code128-auto") return Symbology::Code128;
    if (v == "code128a" || v == "code128-a") return Symbology::Code128A;
    if (v == "code128b" || v == "code128-b") return Symbology::Code128B;
    if (v == "code128c" || v == "code128-c") return Symbology::Code128C;
    fail(line, QStringLiteral("unknown barcode symbology \"%1\" (code39, code39-extended, code128, code128a, code128b "
                              "or code128c)").arg(t));
}

QRgb colorOf(const Statement& s, const QString& key, QRgb fallback)
{
    if (!s.attrs.contains(key))
        return fallback;
    const QString v = s.attr(key).trimmed().toLower();
    static const QHash<QString, QRgb> named = { { "black", 0xff000000 }, { "red", 0xffc00000 }, { "blue", 0xff0000c0 },
                                                { "green", 0xff007000 }, { "gray", 0xff808080 }, { "grey", 0xff808080 },
                                                { "white", 0xffffffff }, { "lightgray", 0xffe4e4e4 },
                                                { "lightgrey", 0xffe4e4e4 }, { "orange", 0xffd06000 } };
    if (named.contains(v))
        return named.value(v);
    if (v.size() == 7 && v.startsWith('#')) {
        bool ok = false;
        // The file gives no opacity, so the top byte is set to make the colour opaque: #c00000
        // becomes 0xffc00000, the same as red.
        const uint rgb = v.mid(1).toUInt(&ok, 16);
        if (ok)
            return 0xff000000u | rgb;
    }
    fail(s.line, QStringLiteral("\"%1\" is not a colour (a name such as red, or #rrggbb)").arg(s.attr(key)));
}

// An absent key gives a default Predicate. Predicate::parse gets the condition's text alone, so
// its error is caught and thrown again with the statement's line.
Predicate predicateOf(const Statement& s, const QString& key)
{
    if (!s.attrs.contains(key))
        return {};
    try {
        return Predicate::parse(s.attr(key));
    } catch (const ReportError& e) {
        fail(s.line, e.message());
    }
}

int bordersOf(const Statement& s)
{
    if (!s.attrs.contains("border"))
        return 0;
    int b = 0;
    // Parts apply from left to right, and none clears what came before it: "all,none,top" leaves
    // just the top border.
    for (const QString& part : s.attr("border").toLower().split(',', Qt::SkipEmptyParts)) {
        const QString w = part.trimmed();
        if (w == "all" || w == "box") b |= BorderAll;
        else if (w == "top") b |= BorderTop;
        else if (w == "right") b |= BorderRight;
        else if (w == "bottom") b |= BorderBottom;
        else if (w == "left") b |= BorderLeft;
        else if (w == "none") b = 0;
        else fail(s.line, QStringLiteral("border takes all, top, right, bottom and left, not \"%1\"").arg(w));
    }
    return b;
}

// The fallback is returned unchecked, and several callers pass -1 for "not given". That works
// because parseLength refuses negative lengths, so the file itself cannot produce the mark.
double lengthAttr(const Statement& s, const QString& key, double fallback)
{
    if (!s.attrs.contains(key))
        return fallback;
    bool ok = false;
    const double v = parseLength(s.attrs.value(key), &ok);
    if (!ok)
        fail(s.line, QStringLiteral("\"%1\" is not a length").arg(s.attrs.value(key)));
    return v;
}

TextStyle styleOf(const Statement& s)
{
    TextStyle st;
    st.family = s.attr("font");
    // Without size= the TextStyle keeps its own default. The size is a plain number, so 10pt is
    // refused here although a length accepts it.
    if (s.attrs.contains("size")) {
        bool ok = false;
        st.size = s.attr("size").toDouble(&ok);
        if (!ok || st.size <= 0)
            fail(s.line, QStringLiteral("\"%1\" is not a font size").arg(s.attr("size")));
    }
    st.bold = s.has("bold");
    st.italic = s.has("italic");
    st.underline = s.has("underline");
    return st;
}

class Parser {
public:
    Parser(const QString& text) : m_lines(text.split('\n')) {}

    ReportDefinition run(const QString& name)
    {
        ReportDefinition def;
        def.name = name;
        // Statements may come in any order at this level. A band given twice replaces the earlier
        // one, bodies add up, and a repeated table, parameter or master is refused.
        while (auto s = next()) {
            const QString kw = s->word(0).toLower();
            if (kw == "report-format") {
                if (s->word(1) != "1")
                    fail(s->line, QStringLiteral("this program reads report format 1"));
                m_sawFormat = true;
            } else if (kw == "title") {
                def.title = s->word(1);
            } else if (kw == "paper") {
                paper(def, *s);
            } else if (kw == "margins") {
                margins(def, *s);
            } else if (kw == "font") {
                def.font.family = s->word(1);
                bool ok = false;
                def.font.size = s->word(2).toDouble(&ok);
                if (def.font.family.isEmpty() || !ok || def.font.size <= 0)
                    fail(s->line, QStringLiteral("font needs a family and a size"));
            } else if (kw == "table") {
                if (s->words.size() != 3)
                    fail(s->line, QStringLiteral("table needs a name and a location"));
                // Names are compared without case because Report::renderInput keys the table
                // locations by lower-case name; two spellings of one name would overwrite each
                // other there.
                for (const TableDecl& t : def.tables)
                    if (t.name.compare(s->word(1), Qt::CaseInsensitive) == 0)
                        fail(s->line, QStringLiteral("table %1 is declared twice").arg(t.name));
                def.tables.append({ s->word(1), s->word(2) });
            } else if (kw == "parameter") {
                ParameterDecl p;
                p.name = s->word(1);
                if (p.name.isEmpty())
                    fail(s->line, QStringLiteral("parameter needs a name"));
                for (const ParameterDecl& q : def.parameters)
                    if (q.name.compare(p.name, Qt::CaseInsensitive) == 0)
                        fail(s->line, QStringLiteral("parameter %1 is declared twice").arg(p.name));
                p.list = s->word(2).compare(QLatin1String("list"), Qt::CaseInsensitive) == 0;
                // A list is held as text whatever its values are. Otherwise a missing type reads
                // as text, and an explicit auto is turned into text below.
                p.type = p.list ? ValueType::Text : typeOf(s->word(2).isEmpty() ? QStringLiteral("text") : s->word(2), s->line);
                if (p.type == ValueType::Auto)
                    p.type = ValueType::Text;
                // An empty default="" is still a default, so its presence is kept apart from its
                // text; ParameterField::currentValue asks this flag, not the text.
                p.hasDefault = s->attrs.contains("default");
                p.defaultText = s->attr("default");
                def.parameters.append(p);
            } else if (kw == "reportheader") {
                def.reportHeader = band(*s);
            } else if (kw == "pageheader") {
                def.pageHeader = band(*s);
                // toInt gives 0 for a text that is not a number, and qMax turns that and negative
                // numbers into page 1.
                def.pageHeader.fromPage = qMax(1, s->attr("from-page", QStringLiteral("1")).toInt());
            } else if (kw == "pagefooter") {
                def.pageFooter = band(*s);
            } else if (kw == "reportfooter") {
                def.reportFooter = band(*s);
            } else if (kw == "bottom") {
                def.bottom = band(*s);
            } else if (kw == "master") {
                if (def.master.isSet())
                    fail(s->line, QStringLiteral("a report has one master"));
                def.master = master(*s);
            } else if (kw == "body") {
                def.bodies.append(body(*s));
            } else {
                fail(s->line, QStringLiteral("unknown statement \"%1\"").arg(s->word(0)));
            }
        }
        // Tested after the whole text is read, so an error in any statement is reported before a
        // missing format line.
        if (!m_sawFormat)
            throw ReportError(QStringLiteral("the file does not start with \"report-format 1\""));
        if (def.bodies.isEmpty())
            throw ReportError(QStringLiteral("the report has no body"));
        return def;
    }

private:
    QStringList m_lines;
    int m_pos = 0;
    bool m_sawFormat = false;

    // Skips blank lines and comments, and returns nothing at the end of the text. m_pos moves past
    // a line before its statement is handled, so a handler starts with it on the first line of its
    // own block; rawBlock depends on this.
    std::optional<Statement> next()
    {
        while (m_pos < m_lines.size()) {
            const int lineNo = m_pos + 1;
            const QString line = m_lines[m_pos++];
            Statement s = statementOf(line, lineNo);
            if (!s.words.isEmpty())
                return s;
        }
        return std::nullopt;
    }

    // Used inside a block, where the end of the text is an error. It names the block and not a
    // line, as there is no line left to point at.
    Statement mustNext(const QString& inside)
    {
        auto s = next();
        if (!s)
            throw ReportError(QStringLiteral("the %1 block has no \"end\"").arg(inside));
        return *s;
    }

    void paper(ReportDefinition& def, const Statement& s)
    {
        const QString size = s.word(1).toLower();
        bool wOk = false, hOk = false;
        // Tried as two lengths first; Letter or A4 does not read as a number, so the names fall
        // through to the list below. A custom size has its orientation in the third word after
        // paper, a named one in the second.
        const double w = parseLength(s.word(1), &wOk), h = parseLength(s.word(2), &hOk);
        if (wOk && hOk && !s.word(1).isEmpty() && !s.word(2).isEmpty()) {
            // A label paper given by its width and height.
            if (w < 72 || h < 36 || w > 72 * 60 || h > 72 * 60)
                fail(s.line, QStringLiteral("a paper size is at least 1in wide and 0.5in high, and at most 60in"));
            // Stored in the order written; landscape is recorded as the orientation and does not
            // swap the two: "4in 6in landscape" keeps 288 by 432.
            def.paperSize = QSizeF(w, h);
            def.paper = QPageSize::Custom;
            const QString o = s.word(3).toLower();
            if (o.isEmpty() || o == "portrait") def.orientation = QPageLayout::Portrait;
            else if (o == "landscape") def.orientation = QPageLayout::Landscape;
            else fail(s.line, QStringLiteral("unknown orientation \"%1\"").arg(s.word(3)));
            return;
        }
        if (size == "letter") def.paper = QPageSize::Letter;
        else if (size == "legal") def.paper = QPageSize::Legal;
        else if (size == "a4") def.paper = QPageSize::A4;
        else fail(s.line, QStringLiteral("unknown paper \"%1\" (Letter, Legal, A4, or a width and a height)").arg(s.word(1)));
        const QString o = s.word(2).toLower();
        if (o.isEmpty() || o == "portrait") def.orientation = QPageLayout::Portrait;
        else if (o == "landscape") def.orientation = QPageLayout::Landscape;
        else fail(s.line, QStringLiteral("unknown orientation \"%1\"").arg(s.word(2)));
    }

    void margins(ReportDefinition& def, const Statement& s)
    {
        // top right bottom left, as in style sheets.
        if (s.words.size() != 5)
            fail(s.line, QStringLiteral("margins needs four lengths: top right bottom left"));
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = parseLength(s.word(i + 1), &ok);
            if (!ok)
                fail(s.line, QStringLiteral("\"%1\" is not a length").arg(s.word(i + 1)));
        }
        // QMarginsF takes left, top, right, bottom, so the four are reordered: "1in 0.5in 1in
        // 0.75in" becomes 54, 72, 36, 72.
        def.margins = QMarginsF(v[3], v[0], v[1], v[2]);
    }

    // Reads a header, footer or record block up to its end; head supplies the block's own height
    // and grow. On return the position is past the end line, where the caller goes on.
    Band band(const Statement& head)
    {
        Band b;
        b.height = lengthAttr(head, "height", -1);
        b.grow = head.has("grow");
        for (;;) {
            const Statement s = mustNext(QStringLiteral("band"));
            const QString kw = s.word(0).toLower();
            if (kw == "end")
                return b;
            BandItem it;
            it.line = s.line;
            // These attributes are read before the kind of item is known, so a bad colour or
            // length fails on a space item as well.
            it.style = styleOf(s);
            it.sameLine = s.has("sameline");
            it.x = lengthAttr(s, "x", -1);
            it.y = lengthAttr(s, "y", -1);
            it.width = lengthAttr(s, "width", -1);
            it.condition = predicateOf(s, "if");
            it.highlight = predicateOf(s, "highlight");
            // The item's own value is passed as the fallback, so without the attribute the default
            // set in BandItem stays.
            it.highlightColor = colorOf(s, "highlight-color", it.highlightColor);
            it.highlightBold = s.has("highlight-bold");
            it.color = colorOf(s, "color", it.color);
            it.borders = bordersOf(s);
            if (kw == "text") {
                it.kind = BandItem::Text;
                it.text = s.word(1);
                it.align = alignOf(s, Align::Left);
                it.height = lengthAttr(s, "height", 0);
            } else if (kw == "box" || kw == "vline") {
                it.kind = kw == "box" ? BandItem::Box : BandItem::VLine;
                it.height = lengthAttr(s, "height", -1);
                it.thickness = lengthAttr(s, "thickness", 0.75);
                it.fill = colorOf(s, "fill", 0);
                // -1 is the mark for a missing x, so x=0 passes.
                if (it.kind == BandItem::VLine && it.x < 0)
                    fail(s.line, QStringLiteral("vline needs x="));
            } else if (kw == "picture") {
                it.kind = BandItem::Picture;
                it.file = s.attr("file");
                it.field = s.attr("field");
                it.align = alignOf(s, Align::Left);
                it.height = lengthAttr(s, "height", -1);
                // Equal emptiness means that both or neither were given; exactly one has to be.
                if (it.file.isEmpty() == it.field.isEmpty())
                    fail(s.line, QStringLiteral("picture takes file=\"name\" (a file of the program folder) or field=Column"));
                // Three tests, because ../logo.png is not an absolute path, and C:logo.png names a
                // drive without containing "..". A name with two dots in a row, such as a..b.png,
                // is refused too.
                if (!it.file.isEmpty() && (QDir::isAbsolutePath(it.file) || it.file.contains(QStringLiteral(".."))
                                           || it.file.contains(':')))
                    fail(s.line, QStringLiteral("the picture file \"%1\" must be a path inside the program folder").arg(it.file));
                if (it.height < 0 && (it.width < 0))
                    fail(s.line, QStringLiteral("picture needs width= or height="));
            } else if (kw == "rule") {
                it.kind = BandItem::Rule;
                it.height = s.words.size() > 1 ? parseLength(s.word(1)) : 0.75;
            } else if (kw == "space") {
                it.kind = BandItem::Space;
                bool ok = false;
                it.height = parseLength(s.word(1), &ok);
                if (!ok)
                    fail(s.line, QStringLiteral("space needs a length"));
            } else if (kw == "barcode") {
                it.kind = BandItem::Barcode;
                it.text = s.word(1);
                it.align = alignOf(s, Align::Left);
                // A barcode item without symbology= is Code 128, unlike a column, where a missing
                // barcode= means none.
                it.symbology = symbologyOf(s.attr("symbology", QStringLiteral("code128")), s.line);
                it.height = lengthAttr(s, "height", 28);
            } else {
                fail(s.line, QStringLiteral("unknown band item \"%1\" (text, rule, space, barcode, box, vline or picture)")
                                 .arg(s.word(0)));
            }
            b.items.append(it);
        }
    }

    Body body(const Statement& head)
    {
        Body b;
        b.name = head.word(1);
        // The words of a condition sit at fixed places: body Name when ?Kind in "A" "B" has when
        // at 2, the parameter at 3, the operator at 4 and the values from 5 on. The = of a
        // comparison survives as a word because statementOf wants text before the = of an
        // attribute.
        if (head.word(2).compare("when", Qt::CaseInsensitive) == 0) {
            b.when.parameter = head.word(3);
            if (b.when.parameter.startsWith('?'))
                b.when.parameter = b.when.parameter.mid(1);
            b.when.op = head.word(4).toLower();
            b.when.values = head.words.mid(5);
            if (b.when.parameter.isEmpty() || (b.when.op != "=" && b.when.op != "<>" && b.when.op != "in")
                || b.when.values.isEmpty())
                fail(head.line, QStringLiteral("a condition reads: when ?Parameter = \"value\" (or <>, in)"));
        } else if (!head.word(2).isEmpty()) {
            fail(head.line, QStringLiteral("unexpected \"%1\" after the body's name").arg(head.word(2)));
        }
        b.skipWhenNull = head.attr("skip-when-null");
        b.grandTotalLabel = head.attr("grand-total-label", QStringLiteral("Grand Total"));
        b.emptyText = head.attr("empty-text");
        b.grid = head.has("grid");
        b.pageTotals = head.has("page-totals");
        b.pageTotalLabel = head.attr("page-total-label", QStringLiteral("Page total"));
        b.carryForward = head.has("carry-forward");
        b.carriedLabel = head.attr("carried-label", QStringLiteral("Carried forward"));
        b.broughtLabel = head.attr("brought-label", QStringLiteral("Brought forward"));
        b.wrapIndent = qMax(0.0, lengthAttr(head, "wrap-indent", 0));
        for (;;) {
            const Statement s = mustNext(QStringLiteral("body"));
            const QString kw = s.word(0).toLower();
            if (kw == "end")
                break;
            if (kw == "query" || kw == "rows" || kw == "procedure") {
                // The three kinds share one slot, so a second source of whatever kind is refused
                // rather than replacing the first.
                if (b.source.isSet())
                    fail(s.line, QStringLiteral("body %1 has a query or rows already").arg(b.name));
                b.source = source(s);
                b.sql = b.source.sql;
            } else if (kw == "header") {
                b.header = band(s);
            } else if (kw == "footer") {
                b.footer = band(s);
            } else if (kw == "record") {
                b.record = band(s);
            } else if (kw == "labels") {
                b.labels = labels(s);
            } else if (kw == "group") {
                b.groups.append(group(s));
            } else if (kw == "column") {
                b.columns.append(column(s));
            } else if (kw == "repeat") {
                repeat(s, b);
            } else {
                fail(s.line, QStringLiteral("unknown body statement \"%1\"").arg(s.word(0)));
            }
        }
        if (!b.source.isSet())
            fail(head.line, QStringLiteral("body %1 has no query").arg(b.name));
        // A body must print something: a record band, a repeat or one column that is not hidden.
        // Columns inside a repeat are in b.columns as well, but the repeat already counts by
        // itself.
        bool anyPrinted = !b.record.isEmpty() || !b.repeats.isEmpty();
        for (const Column& c : b.columns)
            anyPrinted = anyPrinted || !c.hidden;
        if (!anyPrinted)
            fail(head.line, QStringLiteral("body %1 has no printed column and no record band").arg(b.name));
        if (b.labels.isSet() && b.record.isEmpty())
            fail(head.line, QStringLiteral("body %1 lays out labels and needs a record band: the label").arg(b.name));
        return b;
    }

    // "query" followed by the query's lines and "end", "rows Name", or
    // "procedure Name argument...".
    DataSource source(const Statement& s)
    {
        DataSource d;
        d.line = s.line;
        if (s.word(0).compare("procedure", Qt::CaseInsensitive) == 0) {
            d.procedure = s.word(1);
            d.arguments = s.words.mid(2);
            if (s.has("by"))
                d.sortFields = s.attr("by").split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (d.procedure.isEmpty())
                fail(s.line, QStringLiteral("procedure needs the name of the server procedure"));
        } else if (s.word(0).compare("rows", Qt::CaseInsensitive) == 0) {
            d.rows = s.word(1);
            if (d.rows.isEmpty())
                fail(s.line, QStringLiteral("rows needs the name the program hands the rows under"));
        } else {
            // The query text starts on the line after the statement, so a place counted inside the
            // SQL can be turned into a line of the file from here. The other kinds keep the
            // statement's own line.
            d.line = s.line + 1;
            d.sql = rawBlock();
            if (d.sql.trimmed().isEmpty())
                fail(s.line, QStringLiteral("the query is empty"));
        }
        return d;
    }

    Master master(const Statement& head)
    {
        Master m;
        m.each = head.has("each");
        m.restartPages = head.has("restart-pages");
        for (;;) {
            const Statement s = mustNext(QStringLiteral("master"));
            const QString kw = s.word(0).toLower();
            if (kw == "end")
                break;
            // A second source fails the isSet test and lands in the same error as an unknown
            // statement.
            if ((kw == "query" || kw == "rows" || kw == "procedure") && !m.source.isSet())
                m.source = source(s);
            else
                fail(s.line, QStringLiteral("a master holds one query (or rows)"));
        }
        if (!m.source.isSet())
            fail(head.line, QStringLiteral("the master has no query"));
        return m;
    }

    LabelSheet labels(const Statement& s)
    {
        LabelSheet l;
        bool ok1 = false, ok2 = false;
        l.across = s.attr("across", QStringLiteral("1")).toInt(&ok1);
        l.down = s.attr("down", QStringLiteral("1")).toInt(&ok2);
        // toInt fails on a fraction such as 2.5 as well as on a word. The sheet is held to 1 to 50
        // labels across and 1 to 100 down.
        if (!ok1 || !ok2 || l.across < 1 || l.down < 1 || l.across > 50 || l.down > 100)
            fail(s.line, QStringLiteral("labels needs across= and down= as whole numbers"));
        l.width = lengthAttr(s, "width", 0);
        l.height = lengthAttr(s, "height", 0);
        if (l.width <= 0 || l.height <= 0)
            fail(s.line, QStringLiteral("labels needs the label's width= and height="));
        l.gapX = lengthAttr(s, "gap-x", 0);
        l.gapY = lengthAttr(s, "gap-y", 0);
        l.start = s.attr("start", QStringLiteral("1"));
        return l;
    }

    // Adds to the body directly, because a repeat gives it two things: the ColumnSet, and columns
    // that go into the same list as the plain ones and so keep their place in the file's order.
    void repeat(const Statement& s, Body& b)
    {
        ColumnSet set;
        set.line = s.line;
        set.variable = s.word(1);
        set.count = s.attr("count");
        set.start = s.attr("start", QStringLiteral("1"));
        if (set.variable.isEmpty() || set.count.isEmpty())
            fail(s.line, QStringLiteral("repeat reads: repeat Name count=N|?Parameter|Field|auto [start=...]"));
        // Taken before the append, so it is the place the new set is about to get: 0 for the first
        // repeat. Each column below stores it to find its set.
        const int index = int(b.repeats.size());
        b.repeats.append(set);
        for (;;) {
            const Statement t = mustNext(QStringLiteral("repeat"));
            const QString kw = t.word(0).toLower();
            if (kw == "end")
                break;
            if (kw != "column")
                fail(t.line, QStringLiteral("a repeat holds columns"));
            Column c = column(t);
            c.repeat = index;
            b.columns.append(c);
        }
    }

    // The lines of a query up to a line that reads "end".
    QString rawBlock()
    {
        QStringList lines;
        while (m_pos < m_lines.size()) {
            // Lines are taken raw, without tokenize, so # and quotes in the SQL stay as they are,
            // and blank lines are kept so that line counts agree.
            const QString line = m_lines[m_pos++];
            // The block ends at a line holding end and nothing else, in upper or lower case. The
            // END of a CASE expression therefore needs other text on its line, such as END AS
            // Total, or the query stops there.
            if (line.trimmed().compare("end", Qt::CaseInsensitive) == 0)
                return lines.join('\n');
            lines << line;
        }
        throw ReportError(QStringLiteral("the query block has no \"end\""));
    }

    Group group(const Statement& s)
    {
        Group g;
        g.field = s.word(1);
        if (g.field.isEmpty())
            fail(s.line, QStringLiteral("group needs the column it groups by"));
        g.treeLabel = s.attr("tree", "{" + g.field + "}");
        g.exportHeading = s.attr("export", g.field);
        g.totalLabel = s.attr("total-label", QStringLiteral("Subtotal"));
        g.newPage = s.has("newpage");
        g.condition = predicateOf(s, "if");
        // subtotal= takes three forms: no switches the subtotal off, yes or nothing leaves the
        // defaults of Group, and other text is parsed as a condition.
        const QString sub = s.attr("subtotal").trimmed();
        if (sub.compare("no", Qt::CaseInsensitive) == 0)
            g.noSubtotal = true;
        else if (!sub.isEmpty() && sub.compare("yes", Qt::CaseInsensitive) != 0)
            g.subtotal = predicateOf(s, "subtotal");
        for (;;) {
            const Statement t = mustNext(QStringLiteral("group"));
            const QString kw = t.word(0).toLower();
            if (kw == "end")
                return g;
            if (kw == "header") g.header = band(t);
            else if (kw == "footer") g.footer = band(t);
            else fail(t.line, QStringLiteral("a group holds a header and a footer"));
        }
    }

    Column column(const Statement& s)
    {
        Column c;
        c.heading = s.word(1);
        c.field = s.word(2);
        // The heading may be the empty text "", which still fills its place in the statement; the
        // field may be neither missing nor empty.
        if (c.field.isEmpty())
            fail(s.line, QStringLiteral("column needs a heading and the query column it shows"));
        c.width = lengthAttr(s, "width", 72);
        c.align = alignOf(s, Align::Left);
        c.format = s.attr("format");
        c.type = typeOf(s.attr("type"), s.line);
        c.total = s.attr("total").toLower();
        if (!c.total.isEmpty() && c.total != "sum" && c.total != "count")
            fail(s.line, QStringLiteral("total is sum or count"));
        c.barcode = symbologyOf(s.attr("barcode"), s.line);
        c.barcodeHeight = lengthAttr(s, "height", 24);
        c.hidden = s.has("hidden");
        c.condition = predicateOf(s, "if");
        c.highlight = predicateOf(s, "highlight");
        c.highlightColor = colorOf(s, "highlight-color", c.highlightColor);
        c.highlightBold = s.has("highlight-bold");
        c.running = s.attr("running").toLower();
        if (!c.running.isEmpty() && c.running != "sum")
            fail(s.line, QStringLiteral("running is sum"));
        return c;
    }
};

} // namespace

ReportDefinition ReportDefinition::parse(const QString& text, const QString& name)
{
    QString t = text;
    // With Windows line ends, splitting at the line feed alone would leave a carriage return on
    // each line of a query and carry it into the SQL.
    t.remove('\r');
    return Parser(t).run(name);
}

ReportDefinition ReportDefinition::load(const QString& path)
{
    // A report file is a small text file: anything else is refused before it is read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw ReportError(QStringLiteral("%1 is not a report file (not a regular file)").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString()));
    // One byte more than allowed is asked for: getting it proves the file too large without
    // reading the rest.
    const QByteArray bytes = f.read(kMaxReportFileSize + 1);
    if (bytes.size() > kMaxReportFileSize)
        throw ReportError(QStringLiteral("%1 is not a report file (larger than %2 MB)").arg(path).arg(kMaxReportFileSize >> 20));
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    // The decoder does its work when the result is converted to QString. Declared as auto, nothing
    // would be decoded yet and hasError below would have nothing to report.
    const QString text = decode(bytes);
    if (decode.hasError())
        throw ReportError(QStringLiteral("%1 is not a report file (not UTF-8 text)").arg(path));
    try {
        ReportDefinition def = parse(text, QFileInfo(path).completeBaseName());
        def.file = path;
        return def;
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1 is not a valid report file: %2").arg(QFileInfo(path).fileName(), e.message()));
    }
}

namespace {

// One value of a list from `i` on, up to the comma after it; false when the
// text there is not a value.
bool readListValue(const QString& t, qsizetype& i, QString* out)
{
    const qsizetype n = t.size();
    while (i < n && t[i].isSpace())
        ++i;
    out->clear();
    if (i >= n || t[i] != QLatin1Char('\'')) {
        // Bare: up to the comma.
        const qsizetype comma = t.indexOf(QLatin1Char(','), i);
        const qsizetype end = comma < 0 ? n : comma;
        *out = t.mid(i, end - i).trimmed();
        // A stray quote makes a bare value unreadable, and listValues then keeps the whole text as
        // one value: O'Brien stays O'Brien.
        if (out->contains(QLatin1Char('\'')))
            return false;
        i = end;
        return true;
    }
    // Quoted once or twice ('' alone is the empty value quoted once): the
    // closing quote matches the opening one, and a quote inside is written
    // twice the opening's number of times.
    const bool twice = t.mid(i, 2) == QLatin1String("''") && i + 2 < n && t[i + 2] != QLatin1Char(',') && !t[i + 2].isSpace();
    const QString quote = twice ? QStringLiteral("''") : QStringLiteral("'");
    const QString inner = quote + quote;
    i += quote.size();
    for (;;) {
        if (i >= n)
            return false;
        // Must be tested before the closing quote, as it begins with the same characters; the
        // other way round 'it''s' would end after "it" instead of giving it's.
        if (t.mid(i, inner.size()) == inner) {
            *out += QLatin1Char('\'');
            i += inner.size();
        } else if (t.mid(i, quote.size()) == quote) {
            i += quote.size();
            break;
        } else {
            *out += t[i++];
        }
    }
    // After the closing quote nothing but blanks may stand before the comma or the end, so 'A' x
    // is not a value. i is left on the comma for the caller.
    while (i < n && t[i].isSpace())
        ++i;
    return i >= n || t[i] == QLatin1Char(',');
}

} // namespace

// Splits a text such as 'A', 'B C', D into A, B C and D. A blank text gives no values, while a
// trailing comma adds an empty one: "A," gives A and an empty value. If one part cannot be read,
// the values found so far are dropped and the whole text becomes a single value.
QStringList listValues(const QString& text)
{
    QStringList values;
    if (text.trimmed().isEmpty())
        return values;
    qsizetype i = 0;
    for (;;) {
        QString v;
        if (!readListValue(text, i, &v))
            return { text };
        values << (v.isNull() ? QStringLiteral("") : v); // the empty value, not none
        if (i >= text.size())
            return values;
        ++i; // the comma
    }
}

// A null value gives an empty list, and a string list is taken as it is, so an entry with a comma
// in it is not split. Other values go through their text.
QStringList listValues(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    return listValues(value.toString());
}

} // namespace reporting
