/*
 * Runs the searches of the look-up windows, and the search and save of the item selection window.
 * The code look-ups pass the typed text to a stored procedure through one helper and hand back its
 * recordset, while the status list is a plain select. searchItemsForList instead completes SQL
 * text supplied by its caller, or calls a procedure when that text names one; the search text
 * itself travels as a parameter. No function here opens a transaction, so a caller that needs a
 * save to be all or nothing must open one.
 */
#include "lookups/lookups_data.h"

#include <QRegularExpression>

namespace lookups {

namespace {
// Callers pass the bare procedure name and the database prefix is added here. The arguments carry
// no names, so their order matters.
db::Recordset call(db::Connection& c, const char* procedure, const QVariantList& args)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..") + QLatin1String(procedure), args);
}
} // namespace

db::Recordset searchAccounts(db::Connection& c, const QString& text) { return call(c, "spFA_SearchAccount", { text }); }

db::Recordset searchMajorCategories(db::Connection& c, const QString& mode, const QString& accountCode,
                                    const QString& text)
{
    // The mode is translated, not passed through: "1" becomes "3" and "2" stays "2". Any other
    // mode sends a null string.
    const QString first = mode == QLatin1String("1") ? QStringLiteral("3")
        : mode == QLatin1String("2")                 ? QStringLiteral("2")
                                                     : QString();
    return call(c, "spFA_SearchBuildAccountMajorCategory", { first, accountCode, text });
}

db::Recordset searchSuppliers(db::Connection& c, const QString& text) { return call(c, "spFA_SearchSupplier", { text }); }
db::Recordset searchUnitsOfMeasure(db::Connection& c, const QString& text) { return call(c, "spFA_SearchUOM", { text }); }
db::Recordset searchEmployees(db::Connection& c, const QString& text) { return call(c, "spFA_SearchEmployee", { text }); }
db::Recordset searchDepartments(db::Connection& c, const QString& text) { return call(c, "spFA_SearchDepartment", { text }); }

db::Recordset searchParentDepartments(db::Connection& c, const QString& text)
{
    return call(c, "spFA_SearchBuildPDepartment", { text });
}

db::Recordset searchMasterDepartments(db::Connection& c, const QString& text)
{
    return call(c, "spFA_SearchMasterDepartment_Accessory", { text });
}

db::Recordset searchItems(db::Connection& c, const QString& text)
{
    return call(c, "spFA_SearchItem", { text, QStringLiteral("0") });
}

db::Recordset searchMasterItems(db::Connection& c, const QString& text)
{
    return call(c, "spFA_SearchMasterItem_Accessory", { text });
}

db::Recordset searchBudgetClasses(db::Connection& c, const QString& text) { return call(c, "spFA_SearchBudget", { text }); }
db::Recordset searchRequisitionNumbers(db::Connection& c, const QString& text) { return call(c, "spFA_SearchRIVNum", { text }); }
db::Recordset searchOrderNumbers(db::Connection& c, const QString& text) { return call(c, "spFA_SearchPONum", { text }); }

db::Recordset searchAssetUsers(db::Connection& c, const QString& text)
{
    return call(c, "spFA_LoadFAUser", { QStringLiteral("2"), text });
}

db::Recordset assetStatuses(db::Connection& c)
{
    return c.query(QStringLiteral("SELECT Status, StatusID FROM RidovAdedu..tbFAStatus ORDER BY StatusID"));
}

// ---------------------------------------------------------------- item selection

namespace {

// A procedure call written as the head of a query: "spFA_X 'a', 1, " or
// "EXEC RidovAdedu..spFA_X". Returns the procedure's name and its literal
// leading values; empty when the query is a select.
QString procedureCall(const QString& query, QVariantList& values)
{
    // Accepts an optional EXEC or EXECUTE, an optional "db..", "db.dbo." or "dbo." prefix, and a
    // name starting with "sp" in either case. Whatever follows, line breaks included, is captured
    // as the arguments. A select does not match, because its first word does not start with "sp".
    static const QRegularExpression callForm(QStringLiteral(R"(^\s*(?:EXEC(?:UTE)?\s+)?((?:\w+\.\.|\w+\.dbo\.|dbo\.)?sp\w+)\s*(.*)$)"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    const auto m = callForm.match(query);
    if (!m.hasMatch())
        return {};
    // For "spFA_X 'a', 1, " the pieces are 'a', 1 and a blank: the values become "a" and "1", both
    // as strings, and the blank after the last comma is dropped. The split ignores quotes, so a
    // literal value must not contain a comma.
    for (QString v : m.captured(2).split(',')) {
        v = v.trimmed();
        if (v.isEmpty())
            continue;
        // The outer quotes go first, then doubled quotes become single ones: 'it''s' gives it's. A
        // literal '' passes the blank test above and is kept as an empty value.
        if (v.size() >= 2 && v.startsWith('\'') && v.endsWith('\''))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        values << v;
    }
    return m.captured(1);
}

} // namespace

// The query, the second column and the order are joined into the statement as they stand, so they
// must be the program's own text; only `criteria` is bound. The search types are tried in turn,
// and a query of any other type is either a procedure call or a statement ending in its own
// operator.
db::Recordset searchItemsForList(db::Connection& c, const ItemSearch& s, const QString& criteria)
{
    const QString close = s.closingParenthesis ? QStringLiteral(")") : QString();
    const QString order = s.order.text();
    // The escape character named here has to be the one likePattern writes into the pattern.
    const QString like = QStringLiteral(" %1 ? ESCAPE '!'").arg(c.dialect().likeOperatorCI());
    const QString startsWith = db::Dialect::likePattern(criteria, false, true);
    if (s.searchType.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
        return c.query(s.query + like + close + order, { startsWith });
    if (s.searchType == QLatin1String("="))
        return c.query(s.query + QStringLiteral(" = ?") + close + order, { criteria });
    // The closing parenthesis ends a group that the query opened, which keeps the OR inside it:
    // "... AND (a" with second column "b" becomes "... AND (a LIKE ? OR b LIKE ?)" where the
    // operator is LIKE. Each placeholder needs its own copy of the pattern.
    if (s.searchType.compare(QLatin1String("orlike"), Qt::CaseInsensitive) == 0)
        return c.query(s.query + like + QStringLiteral(" OR ") + s.condition2.text() + like + close + order,
                       { startsWith, startsWith });
    QVariantList values;
    const QString procedure = procedureCall(s.query, values);
    if (!procedure.isEmpty()) {
        // The search text becomes the last argument, after the literal ones. The parenthesis and
        // the order have no place in a procedure call and are left out.
        values << criteria;
        return c.callProcedure(procedure, values);
    }
    // The query brings its own operator here: one ending in "Code >=" becomes "Code >= ?".
    return c.query(s.query + QStringLiteral(" ?") + close + order, { criteria });
}

void saveItemsForList(db::Connection& c, const QString& userId, const QStringList& codes)
{
    // The delete must come first, or it would remove the new rows as well. With no codes the user
    // is left with an empty list.
    c.execute(QStringLiteral("DELETE FROM tbFAAssetForList WHERE UserID = ?"), { userId });
    for (const QString& code : codes)
        c.execute(QStringLiteral("INSERT INTO tbFAAssetForList (Col1, UserID) VALUES (?, ?)"), { code, userId });
}

} // namespace lookups
