#include "reporting/reportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <optional>

namespace reporting {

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
    QStringList words;
    QHash<QString, QString> attrs;
    QStringList flags; // attributes without a value ("bold")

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
                    if (j + 1 < line.size() && line[j + 1] == '"') { cur.text += '"'; j += 2; continue; }
                    closed = true;
                    break;
                }
                cur.text += line[j++];
            }
            if (!closed)
                fail(lineNo, QStringLiteral("a quoted text is not closed"));
            i = j;
            continue;
        }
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
    static const QStringList f = { "bold", "italic", "underline", "sameline", "hidden", "newpage" };
    return f;
}

Statement statementOf(const QString& line, int lineNo)
{
    Statement s;
    s.line = lineNo;
    const QList<Token> toks = tokenize(line, lineNo);
    bool first = true;
    for (const Token& t : toks) {
        if (!first && !t.quoted) {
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

Symbology symbologyOf(const QString& t, int line)
{
    const QString v = t.toLower();
    if (v.isEmpty()) return Symbology::None;
    if (v == "code39") return Symbology::Code39;
    if (v == "code128") return Symbology::Code128;
    fail(line, QStringLiteral("unknown barcode symbology \"%1\" (code39 or code128)").arg(t));
}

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
                p.type = typeOf(s->word(2).isEmpty() ? QStringLiteral("text") : s->word(2), s->line);
                if (p.type == ValueType::Auto)
                    p.type = ValueType::Text;
                p.hasDefault = s->attrs.contains("default");
                p.defaultText = s->attr("default");
                def.parameters.append(p);
            } else if (kw == "reportheader") {
                def.reportHeader = band();
            } else if (kw == "pageheader") {
                def.pageHeader = band();
                def.pageHeader.fromPage = qMax(1, s->attr("from-page", QStringLiteral("1")).toInt());
            } else if (kw == "pagefooter") {
                def.pageFooter = band();
            } else if (kw == "reportfooter") {
                def.reportFooter = band();
            } else if (kw == "body") {
                def.bodies.append(body(*s));
            } else {
                fail(s->line, QStringLiteral("unknown statement \"%1\"").arg(s->word(0)));
            }
        }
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
        if (size == "letter") def.paper = QPageSize::Letter;
        else if (size == "legal") def.paper = QPageSize::Legal;
        else if (size == "a4") def.paper = QPageSize::A4;
        else fail(s.line, QStringLiteral("unknown paper \"%1\" (Letter, Legal or A4)").arg(s.word(1)));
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
        def.margins = QMarginsF(v[3], v[0], v[1], v[2]);
    }

    Band band()
    {
        Band b;
        for (;;) {
            const Statement s = mustNext(QStringLiteral("band"));
            const QString kw = s.word(0).toLower();
            if (kw == "end")
                return b;
            BandItem it;
            it.style = styleOf(s);
            it.sameLine = s.has("sameline");
            it.x = lengthAttr(s, "x", -1);
            it.width = lengthAttr(s, "width", -1);
            if (kw == "text") {
                it.kind = BandItem::Text;
                it.text = s.word(1);
                it.align = alignOf(s, Align::Left);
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
                it.symbology = symbologyOf(s.attr("symbology", QStringLiteral("code128")), s.line);
                it.height = lengthAttr(s, "height", 28);
            } else {
                fail(s.line, QStringLiteral("unknown band item \"%1\" (text, rule, space or barcode)").arg(s.word(0)));
            }
            b.items.append(it);
        }
    }

    Body body(const Statement& head)
    {
        Body b;
        b.name = head.word(1);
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
        for (;;) {
            const Statement s = mustNext(QStringLiteral("body"));
            const QString kw = s.word(0).toLower();
            if (kw == "end")
                break;
            if (kw == "query") {
                b.sql = rawBlock();
            } else if (kw == "header") {
                b.header = band();
            } else if (kw == "footer") {
                b.footer = band();
            } else if (kw == "group") {
                b.groups.append(group(s));
            } else if (kw == "column") {
                b.columns.append(column(s));
            } else {
                fail(s.line, QStringLiteral("unknown body statement \"%1\"").arg(s.word(0)));
            }
        }
        if (b.sql.trimmed().isEmpty())
            fail(head.line, QStringLiteral("body %1 has no query").arg(b.name));
        bool anyPrinted = false;
        for (const Column& c : b.columns)
            anyPrinted = anyPrinted || !c.hidden;
        if (!anyPrinted)
            fail(head.line, QStringLiteral("body %1 has no printed column").arg(b.name));
        return b;
    }

    // The lines of a query up to a line that reads "end".
    QString rawBlock()
    {
        QStringList lines;
        while (m_pos < m_lines.size()) {
            const QString line = m_lines[m_pos++];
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
        for (;;) {
            const Statement t = mustNext(QStringLiteral("group"));
            const QString kw = t.word(0).toLower();
            if (kw == "end")
                return g;
            if (kw == "header") g.header = band();
            else if (kw == "footer") g.footer = band();
            else fail(t.line, QStringLiteral("a group holds a header and a footer"));
        }
    }

    Column column(const Statement& s)
    {
        Column c;
        c.heading = s.word(1);
        c.field = s.word(2);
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
        return c;
    }
};

} // namespace

ReportDefinition ReportDefinition::parse(const QString& text, const QString& name)
{
    QString t = text;
    t.remove('\r');
    return Parser(t).run(name);
}

ReportDefinition ReportDefinition::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError())
        throw ReportError(QStringLiteral("%1 is not a report file (not UTF-8 text)").arg(path));
    try {
        return parse(text, QFileInfo(path).completeBaseName());
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1 is not a valid report file: %2").arg(QFileInfo(path).fileName(), e.message()));
    }
}

} // namespace reporting
