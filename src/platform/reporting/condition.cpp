/*
 * Reads a condition into a tree and decides it with values that the caller's lookup supplies.
 * Predicate::parse() hands the text to a Reader, which splits it into tokens with lex() and then
 * builds the tree by recursive descent, one method per level of binding strength.
 * Predicate::holds() walks the finished tree through evaluate(), which asks the lookup for fields
 * and parameters as it meets them. Mistakes in the text come out of parsing as a ReportError by
 * way of bad(). The tree is constant once built, so copies of a Predicate share it.
 */
#include "reporting/condition.h"

#include "reporting/reportfile.h"

#include <QList>
#include <QVariantList>
#include <cmath>

namespace reporting {

// Or and And have two children and Not has one; the other kinds have no children but operands.
// Compare has two operands, IsNull and Truth one, and In has the tested value first and the list
// after it. evaluate() indexes both lists by these counts without checking them.
struct PredicateNode {
    enum Kind { Or, And, Not, Compare, IsNull, In, Truth } kind = Truth;
    QString op;                                   // Compare: = <> < <= > >=
    QList<std::shared_ptr<const PredicateNode>> children;
    // Operands of Compare, IsNull, In and Truth.
    struct Operand {
        enum Type { Field, Parameter, Literal, Null } type = Literal;
        QString name;
        QVariant value;
    };
    QList<Operand> operands;
    bool negated = false;                         // IsNull: "is not null"
};

namespace {

using Node = PredicateNode;
using NodePtr = std::shared_ptr<const Node>;

// The list of tokens closes with an End token. The Reader steps past a token only after
// recognising it as something else, so peek() stays inside the list.
struct Tok {
    enum Type { Word, Param, Text, Number, Symbol, End } type = End;
    QString text;
};

[[noreturn]] void bad(const QString& text, const QString& why)
{
    throw ReportError(QStringLiteral("the condition \"%1\" %2").arg(text, why));
}

QList<Tok> lex(const QString& s)
{
    QList<Tok> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        // Either kind of quote opens a text and the same kind must close it. Doubled inside, it
        // stands for itself: 'it''s' gives it's.
        if (c == '\'' || c == '"') {
            QString t;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s[j] == c) {
                    if (j + 1 < s.size() && s[j + 1] == c) { t += c; j += 2; continue; }
                    closed = true;
                    break;
                }
                t += s[j++];
            }
            if (!closed)
                bad(s, QStringLiteral("has a text that is not closed"));
            out << Tok{ Tok::Text, t };
            i = j + 1;
            continue;
        }
        // A minus belongs to a number only at the start or after a symbol, as in "Cost > -5".
        // After a word or a value it falls through to the refusal at the end of the loop.
        if (c.isDigit() || (c == '-' && i + 1 < s.size() && s[i + 1].isDigit()
                            && (out.isEmpty() || out.last().type == Tok::Symbol))) {
            qsizetype j = i + 1;
            while (j < s.size() && (s[j].isDigit() || s[j] == '.'))
                ++j;
            out << Tok{ Tok::Number, s.mid(i, j - i) };
            i = j;
            continue;
        }
        if (c.isLetter() || c == '_' || c == '?') {
            qsizetype j = i + 1;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == '_'))
                ++j;
            // Keywords are not told from field names here; the Reader decides that by where the
            // word stands.
            const QString w = s.mid(i, j - i);
            if (c == '?') {
                if (w.size() < 2)
                    bad(s, QStringLiteral("has a \"?\" without a parameter's name"));
                out << Tok{ Tok::Param, w.mid(1) };
            } else {
                out << Tok{ Tok::Word, w };
            }
            i = j;
            continue;
        }
        // Pairs are tried before single signs, or "<=" would be read as "<" followed by "=". "!="
        // is stored as "<>", so the later steps know one spelling.
        static const QStringList two = { "<>", "<=", ">=", "!=" };
        const QString pair = s.mid(i, 2);
        if (two.contains(pair)) {
            out << Tok{ Tok::Symbol, pair == "!=" ? QStringLiteral("<>") : pair };
            i += 2;
            continue;
        }
        if (QStringLiteral("=<>(),").contains(c)) {
            out << Tok{ Tok::Symbol, QString(c) };
            ++i;
            continue;
        }
        bad(s, QStringLiteral("has the character \"%1\", which a condition does not use").arg(c));
    }
    out << Tok{ Tok::End, {} };
    return out;
}

// Reads one condition once: m_pos only moves forward. Each method leaves it on the first token it
// did not use, where its caller goes on.
class Reader {
public:
    Reader(const QString& text) : m_text(text), m_toks(lex(text)) {}
    NodePtr run()
    {
        NodePtr n = disjunction();
        // Without this test a leftover would be dropped silently: "A = 1 B" is refused because of
        // the "B".
        if (peek().type != Tok::End)
            bad(m_text, QStringLiteral("has \"%1\" where it should end").arg(peek().text));
        return n;
    }
    // Set by operand() when it meets a field, so it is complete only after run().
    bool readsFields = false;

private:
    QString m_text;
    QList<Tok> m_toks;
    int m_pos = 0;

    const Tok& peek() const { return m_toks[m_pos]; }
    // Only bare words count as keywords, in any case; a quoted 'or' is a Text token and stays a
    // value.
    bool isWord(const char* w) const
    {
        return peek().type == Tok::Word && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* s) const { return peek().type == Tok::Symbol && peek().text == QLatin1String(s); }

    // "or" binds loosest, so its sides are whole "and" chains: "A or B and C" becomes Or(A, And(B,
    // C)). Repeated operators nest to the left.
    NodePtr disjunction()
    {
        NodePtr left = conjunction();
        while (isWord("or")) {
            ++m_pos;
            auto n = std::make_shared<Node>();
            n->kind = Node::Or;
            n->children << left << conjunction();
            left = n;
        }
        return left;
    }
    NodePtr conjunction()
    {
        NodePtr left = negation();
        while (isWord("and")) {
            ++m_pos;
            auto n = std::make_shared<Node>();
            n->kind = Node::And;
            n->children << left << negation();
            left = n;
        }
        return left;
    }
    // "not" takes the whole comparison after it but stops before "and": "not A = 1 and B" is
    // And(Not(A = 1), B). Calling itself lets "not not A" work.
    NodePtr negation()
    {
        if (isWord("not")) {
            ++m_pos;
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->children << negation();
            return n;
        }
        // Brackets hold a condition, not a value, so "(A) = 1" fails in run() at the "=".
        if (isSymbol("(")) {
            ++m_pos;
            NodePtr inner = disjunction();
            if (!isSymbol(")"))
                bad(m_text, QStringLiteral("has a \"(\" that is not closed"));
            ++m_pos;
            return inner;
        }
        return comparison();
    }
    Node::Operand operand()
    {
        const Tok t = peek();
        Node::Operand o;
        switch (t.type) {
        case Tok::Param: o.type = Node::Operand::Parameter; o.name = t.text; break;
        case Tok::Text: o.type = Node::Operand::Literal; o.value = t.text; break;
        case Tok::Number: o.type = Node::Operand::Literal; o.value = t.text.toDouble(); break;
        case Tok::Word:
            if (t.text.compare("null", Qt::CaseInsensitive) == 0) { o.type = Node::Operand::Null; break; }
            // true and false become the numbers 1 and 0; the operand's type is already Literal.
            // These words and null therefore cannot name a field.
            if (t.text.compare("true", Qt::CaseInsensitive) == 0) { o.value = 1.0; break; }
            if (t.text.compare("false", Qt::CaseInsensitive) == 0) { o.value = 0.0; break; }
            o.type = Node::Operand::Field;
            o.name = t.text;
            readsFields = true;
            break;
        default:
            bad(m_text, t.type == Tok::End ? QStringLiteral("ends where a value is needed")
                                           : QStringLiteral("has \"%1\" where a value is needed").arg(t.text));
        }
        ++m_pos;
        return o;
    }
    NodePtr comparison()
    {
        auto n = std::make_shared<Node>();
        // The first operand is read before the kind is known; the token after it decides. With no
        // operator following, the operand stands alone as a Truth node.
        n->operands << operand();
        if (isWord("is")) {
            ++m_pos;
            n->kind = Node::IsNull;
            if (isWord("not")) { ++m_pos; n->negated = true; }
            if (!isWord("null"))
                bad(m_text, QStringLiteral("has \"is\" without \"null\""));
            ++m_pos;
            return n;
        }
        if (isWord("in")) {
            ++m_pos;
            n->kind = Node::In;
            if (!isSymbol("("))
                bad(m_text, QStringLiteral("needs a list in brackets after \"in\""));
            ++m_pos;
            for (;;) {
                // At least one entry is required: "in ()" fails in operand(), and so does a comma
                // before the closing bracket. Entries may be fields or parameters too.
                n->operands << operand();
                if (isSymbol(",")) { ++m_pos; continue; }
                if (isSymbol(")")) { ++m_pos; break; }
                bad(m_text, QStringLiteral("has a list after \"in\" that is not closed"));
            }
            return n;
        }
        if (peek().type == Tok::Symbol && QStringList{ "=", "<>", "<", "<=", ">", ">=" }.contains(peek().text)) {
            n->kind = Node::Compare;
            n->op = peek().text;
            ++m_pos;
            n->operands << operand();
            return n;
        }
        n->kind = Node::Truth;
        return n;
    }
};

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Texts that read as a number count as one, so a database column kept as text still compares by
// size. When it returns false, *d is not to be used.
bool numberOf(const QVariant& v, double* d)
{
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        *d = v.toDouble();
        return true;
    }
    bool ok = false;
    *d = v.toString().trimmed().toDouble(&ok);
    return ok;
}

// -1, 0, 1; texts compare without regard to case and surrounding blanks.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Numbers are compared only when both sides are numbers: "10" is above "9", but below "9a",
    // where both are taken as texts. Days are turned into ISO text, which sorts in calendar order.
    double x = 0, y = 0;
    if (numberOf(a, &x) && numberOf(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    const QString s = a.typeId() == QMetaType::QDate ? a.toDate().toString(Qt::ISODate) : a.toString().trimmed();
    const QString t = b.typeId() == QMetaType::QDate ? b.toDate().toString(Qt::ISODate) : b.toString().trimmed();
    const int c = s.compare(t, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Numeric texts are judged by value, so "0.00" does not hold, while any other text that is not
// blank holds unless it reads "false".
bool truthy(const QVariant& v)
{
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    double d = 0;
    if (numberOf(v, &d))
        return d != 0;
    const QString s = v.toString().trimmed();
    return !s.isEmpty() && s.compare("false", Qt::CaseInsensitive) != 0;
}

// Or and And stop at the first side that settles the result, so the lookup may not be asked for
// every operand.
bool evaluate(const Node& n, const Predicate::Lookup& look)
{
    auto value = [&](const Node::Operand& o) -> QVariant {
        switch (o.type) {
        case Node::Operand::Field: return look(o.name, false);
        case Node::Operand::Parameter: return look(o.name, true);
        case Node::Operand::Null: return QVariant();
        default: return o.value;
        }
    };
    switch (n.kind) {
    case Node::Or: return evaluate(*n.children[0], look) || evaluate(*n.children[1], look);
    case Node::And: return evaluate(*n.children[0], look) && evaluate(*n.children[1], look);
    case Node::Not: return !evaluate(*n.children[0], look);
    case Node::IsNull: {
        const QVariant v = value(n.operands[0]);
        // An empty text counts as null here, whereas Compare treats it as a value. Blanks are not
        // trimmed, so a text of spaces is not null.
        const bool null = isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        return n.negated ? !null : null;
    }
    case Node::In: {
        const QVariant v = value(n.operands[0]);
        // A null value is in no list, even one that names null.
        for (int i = 1; i < n.operands.size(); ++i)
            if (!isNullValue(v) && compareValues(v, value(n.operands[i])) == 0)
                return true;
        return false;
    }
    case Node::Compare: {
        const QVariant a = value(n.operands[0]), b = value(n.operands[1]);
        if (isNullValue(a) || isNullValue(b)) {
            // Null equals only null; every other comparison with null fails.
            if (n.op == "=") return isNullValue(a) && isNullValue(b);
            if (n.op == "<>") return isNullValue(a) != isNullValue(b);
            // With Cost null, "Cost > 0" fails, and so "not Cost > 0" holds.
            return false;
        }
        const int c = compareValues(a, b);
        if (n.op == "=") return c == 0;
        if (n.op == "<>") return c != 0;
        if (n.op == "<") return c < 0;
        if (n.op == "<=") return c <= 0;
        if (n.op == ">") return c > 0;
        return c >= 0;
    }
    case Node::Truth: return truthy(value(n.operands[0]));
    }
    return false;
}

} // namespace

Predicate Predicate::parse(const QString& text)
{
    Predicate p;
    p.m_text = text.trimmed();
    // A blank text leaves the root unset, and such a condition always holds.
    if (p.m_text.isEmpty())
        return p;
    Reader r(p.m_text);
    p.m_root = r.run();
    // Taken after run(), for the flag is set during the reading.
    p.m_readsFields = r.readsFields;
    return p;
}

bool Predicate::holds(const Lookup& lookup) const
{
    return !m_root || evaluate(*m_root, lookup);
}

} // namespace reporting
