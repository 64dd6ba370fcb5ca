#pragma once
// What a pick list hands the search window, and what comes back.
//
// A list is defined by the program, never by what the user types: its query,
// a fixed filter and the values of their placeholders, the columns the search
// text is matched against, the order, the headings, the caption and the column
// widths. The search text itself only ever reaches the server as a bound value.
#include "db/connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace picklist {

// A piece of SQL that the program itself wrote: a column, a condition column
// or an order. It is made only from a string literal, so no text read at run
// time (what the user typed, a setting) can become part of a statement.
class Clause {
public:
    constexpr Clause() = default;
    template <std::size_t N>
    consteval Clause(const char (&literal)[N])
        : m_text(literal)
        , m_size(N - 1)
    {
    }
    QString text() const { return QString::fromLatin1(m_text, qsizetype(m_size)); }
    bool isEmpty() const { return m_size == 0; }
    bool operator==(const Clause& o) const { return text() == o.text(); }

private:
    const char* m_text = "";
    std::size_t m_size = 0;
};

struct List {
    // Heading above the list (the search window's SearchCaption).
    QString caption;
    // The rows: "SELECT <columns> FROM <sources>", without WHERE or ORDER BY.
    QString query;
    // A fixed condition on the rows, with "?" placeholders; empty for none.
    QString filter;
    // The values of the placeholders of `query` and then `filter`; for a
    // procedure ("SP") its leading arguments.
    QVariantList params;
    // How the search text is matched (the first word is not case-sensitive):
    //   "like"    SearchColumn contains the text
    //   "="       SearchColumn equals the text
    //   "orlike"  SearchColumn equals the text or Condition2 starts with it
    //   "SP"      the text is the procedure's last argument
    //   other     SearchColumn equals the text, or the text is empty (all rows)
    QString SearchType;
    Clause SearchColumn;
    Clause Condition2;
    // Columns the rows are ordered by ("Description", "period DESC"); empty for
    // none. Not used with "SP" and unrecognised types. A list that shows only
    // part of its rows is ordered in any case (see search).
    Clause SearchOrder;
    // The procedure of "SP".
    QString procedure;
    // Column headings in result order; a column without one shows its field name.
    QStringList headings;
    // Widths of result columns 1, 2, ... in twips (0 is the default width).
    // Columns not given keep the width the window already has.
    QList<int> widths;
    // The maintenance button: not set keeps what the window has.
    std::optional<QString> ShowMain;
    std::optional<QString> MainType;
    // "True": result 3 of a pick is the specification of the item in column 2.
    std::optional<QString> IsRIVItemSearch;
};

// The match forms, as the window recognises them.
enum class Match { Like, Equal, OrLike, Procedure, EqualOrAll };
Match matchOf(const QString& searchType);

// The statement of one search: the list's query with the condition on the
// search text (unchanged, untrimmed) and its order.
struct Statement {
    QString sql;
    QVariantList params;
};
// A sort the user asked for: result column `column` (1 is the first), or none.
struct Sort {
    int column = 0;
    bool descending = false;
};
// `sort` comes first in the order, then the list's own order, then result
// columns 1 to `tieColumns`, which make the order of equal rows fixed.
Statement statement(const List& list, const QString& criteria, const db::Dialect& dialect, Sort sort = {},
                    int tieColumns = 0);

// The rows of one search, at most `maxRows` of them (0: all). `total` gets the
// number of rows the search finds, counted on the server when there are more.
// When there are more, the rows fetched are the first of a fixed order (the
// sort, the list's order, then every column), so the same search always shows
// the same rows. Once a search of a list has found more rows than it shows,
// the next searches of the list (a list ordered by its columns alone) take
// the rows and the count in one statement. A procedure's rows are all
// fetched; `sort` orders all of them.
db::Recordset search(db::Connection& conn, const List& list, const QString& criteria, int maxRows = 0,
                     int* total = nullptr, Sort sort = {});

// The row the user picked: columns 1 to 9 (empty when the result has fewer,
// or when nothing was picked), column 2 again and column 1.
struct Pick {
    std::array<QString, 10> ResultCode{}; // [1] to [9]
    QString Code;                         // column 2 (the window's ResultCode)
    QString CodeDesc;                     // column 1 (the window's ResultCodeDesc)
    bool Valid = false;
    // A pick counts as made when column 1, trimmed, is not empty.
    bool picked() const { return !ResultCode[1].trimmed().isEmpty(); }
};

// Which window object serves the call: the program's one shared search
// window, whose settings persist between uses, or one made for the call.
enum class Window { Shared, New };

// Shows the search window modally over the list, starting from `criteria`,
// and returns the pick. The search window registers itself as the one that
// serves these calls; without one nothing is shown and nothing is picked.
Pick show(const List& list, const QString& criteria, Window window);

using Shower = std::function<Pick(const List&, const QString&, Window)>;
void setShower(Shower shower);

} // namespace picklist
