// The queries of a report as the engine runs them: bound values, never spliced text.
#include "reporting/renderer.h"

#include "db/dialect.h"

namespace reporting {

using namespace detail;

namespace {

// Turns the SQL of a report into a query with bound values, and tells whether a text is one
// reading statement. bindQuery goes through the references in braces from left to right:
// parameters, list counts and master fields add to the bound values and leave typed placeholders,
// while a bare name becomes its table's location. A placeholder carries no number here, so the
// values must be added in the order their marks stand in the text. A name that cannot be resolved
// ends the work with a ReportError.
QString placeholderFor(const db::Dialect& dialect, ValueType t)
{
    return dialect.typedPlaceholder(t == ValueType::Number ? QStringLiteral("NUMERIC")
                                    : t == ValueType::Date ? QStringLiteral("DATE")
                                    : t == ValueType::Boolean ? QStringLiteral("INTEGER")
                                                              : QStringLiteral("TEXT"));
}

// A list parameter: {?Name} its values, one bound placeholder each, for
// `IN ({?Name})` (the empty list one NULL, which nothing equals); {#Name}
// the number of its values.
QString bindList(const ParameterDecl& p, const QVariant& value, bool count, const db::Dialect& dialect, QVariantList& bound)
{
    // A parameter that is no list comes here only through {#Name}, hence the wording about
    // counting.
    if (!p.list)
        throw ReportError(QStringLiteral("the query counts the values of the parameter %1, which is not a list").arg(p.name));
    const QStringList values = listValues(value);
    if (count) {
        // The count is one bound value however long the list is: three values bind 3, an empty
        // list binds 0.
        bound << qlonglong(values.size());
        return dialect.typedPlaceholder(QStringLiteral("INTEGER"));
    }
    if (values.isEmpty()) {
        bound << QVariant();
        return placeholderFor(dialect, ValueType::Text);
    }
    QStringList marks;
    // Value and mark are added in step: a list of three binds three values and gives three marks.
    // List values are bound as text, whatever type the parameter declares.
    for (const QString& v : values) {
        bound << v;
        marks << placeholderFor(dialect, ValueType::Text);
    }
    return marks.join(QStringLiteral(", "));
}

} // namespace

BoundQuery bindQuery(const ReportDefinition& def, const QString& sql, const RenderInput& input, const db::Dialect& dialect,
                     const std::function<QVariant(const QString&)>& master)
{
    // The first group is the mark, empty for a table; the second is the name. Braces around
    // anything else, such as {2x}, do not match and stay in the text.
    static const QRegularExpression ref(QStringLiteral(R"(\{([?@#]?)([A-Za-z_][A-Za-z0-9_]*)\})"));
    BoundQuery out;
    out.sql = replaceMatches(sql, ref, [&](const QRegularExpressionMatch& m) -> QString {
        const QString name = m.captured(2);
        if (m.captured(1) == "?" || m.captured(1) == "#") {
            // The index in the declarations is also the index of the value in the input, so both
            // must keep the same order.
            const int idx = parameterIndex(def, name);
            if (idx < 0)
                throw ReportError(QStringLiteral("the query uses the parameter %1, which the report does not declare").arg(name));
            const ParameterDecl& p = def.parameters[idx];
            if (p.list || m.captured(1) == "#")
                return bindList(p, input.parameterValues.value(idx), m.captured(1) == "#", dialect, out.values);
            // Typed, so that the engine knows the value's type wherever it stands.
            out.values << input.parameterValues.value(idx);
            return placeholderFor(dialect, p.type);
        }
        if (m.captured(1) == "@") {
            // An empty function means that the query has no master row to take fields from.
            if (!master)
                throw ReportError(QStringLiteral("the query uses the master field %1, but it is not a query under a master")
                                      .arg(name));
            const QVariant v = master(name);
            out.values << v;
            // A master field has no declared type, so the value's own type decides; a value that
            // is neither number nor date is marked as text.
            return placeholderFor(dialect, typeOfValue(v));
        }
        // The name is looked up in lower case, so the keys of tableLocations must be lower case
        // too.
        const auto loc = input.tableLocations.constFind(name.toLower());
        if (loc == input.tableLocations.constEnd())
            throw ReportError(QStringLiteral("the query uses the table %1, which the report does not declare").arg(name));
        return *loc;
    });
    return out;
}

bool isReadingQuery(const QString& sql)
{
    // Comments, blanks and opening brackets before the first word.
    qsizetype i = 0;
    const qsizetype n = sql.size();
    // Blanks, brackets and comments can follow each other in any order, so each skipped comment
    // starts the round again.
    for (;;) {
        while (i < n && (sql[i].isSpace() || sql[i] == '('))
            ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != '\n')
                ++i;
            continue;
        }
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            if (e < 0)
                return false;
            i = e + 2;
            continue;
        }
        break;
    }
    qsizetype j = i;
    // Only letters count, so "select*" still gives SELECT; an empty text gives an empty word and
    // is refused below.
    while (j < n && sql[j].isLetter())
        ++j;
    const QString first = sql.mid(i, j - i).toUpper();
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
        return false;
    // One statement: no ";" outside quotes and comments, but at the very end.
    QChar quote;
    for (qsizetype k = j; k < n; ++k) {
        const QChar c = sql[k];
        // A doubled quote inside a text, as in 'it''s', closes and reopens it at once, so the
        // state is right again after it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') { quote = c; continue; }
        if (c == '-' && k + 1 < n && sql[k + 1] == '-') {
            while (k < n && sql[k] != '\n')
                ++k;
            continue;
        }
        // "SELECT 1; " passes because only blanks follow, "SELECT 1; SELECT 2" does not.
        if (c == ';' && !sql.mid(k + 1).trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace reporting
