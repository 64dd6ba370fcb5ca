// Server procedures of the code look-ups: one procedure per kind of record,
// answering both the single-code look-ups (a complete code, of which exactly
// one row is expected) and the code look-up lists (a search text typed letter
// by letter).
//
// The matching rule is the same for every kind, so that a user meets one
// behaviour in every box and list:
//   - an empty text offers every row;
//   - a text that is a code finds the row of that code alone;
//   - any other text finds the rows whose name (or code) starts with it,
//     without regard to case, the text taken literally (% _ ' are no wildcards).
// Every text reaches the engine as a bound value.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"

#include <optional>

namespace {

// A search over one kind of record.
struct Search {
    QString select;             // SELECT ... FROM ... (no WHERE)
    QStringList conditions;     // fixed conditions, ANDed
    QVariantList params;        // their bound values, in order
    QString orderBy;            // ORDER BY list
};

// The whole number a text holds, for comparing codes such as "00001" and "1"
// as numbers, by the data layer's one rule; none when the text is not one.
std::optional<qint64> wholeNumberOf(const QString& text)
{
    const db::WholeNumber n = db::parseWholeNumber(text);
    if (!n.valid)
        return std::nullopt;
    return n.value;
}

db::Recordset runSearch(db::Connection& c, Search s, const QString& extraCondition = {},
                        const QVariantList& extraParams = {})
{
    QStringList where = s.conditions;
    QVariantList params = s.params;
    if (!extraCondition.isEmpty()) {
        where << "(" + extraCondition + ")";
        params << extraParams;
    }
    QString sql = s.select;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!s.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + s.orderBy;
    return c.query(sql, params);
}

// The condition that a code column holds the text; with `numeric`, a text that
// is a whole number also finds the code of the same number ("1" finds "00001"),
// compared in 64 bits.
QString codeEquals(db::Connection& c, const QString& codeExpr, const QString& text, bool numeric, QVariantList& params)
{
    // Codes are compared without the blanks around them, on both sides.
    QString cond = QStringLiteral("TRIM(%1) = ?").arg(codeExpr);
    params << text.trimmed();
    if (numeric) {
        if (const auto n = wholeNumberOf(text)) {
            cond += QStringLiteral(" OR ") + c.dialect().wholeNumber(codeExpr) + QStringLiteral(" = ?");
            params << *n;
        }
    }
    return cond;
}

// The condition that one of the expressions starts with the text.
QString startsWith(db::Connection& c, const QStringList& exprs, const QString& text, QVariantList& params)
{
    QStringList parts;
    const QString pattern = db::Dialect::likePattern(text, false, true);
    for (const QString& e : exprs) {
        parts << c.dialect().likeCI(e);
        params << pattern;
    }
    return parts.join(QStringLiteral(" OR "));
}

// The common rule: every row for an empty text, the row of the code when the
// text is one, else the rows whose name or code starts with the text.
db::Recordset codeSearch(db::Connection& c, const Search& s, const QString& rawText, const QString& codeExpr,
                         const QStringList& startExprs, bool numericCode = false)
{
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return runSearch(c, s);
    QVariantList exactParams;
    const QString exact = codeEquals(c, codeExpr, text, numericCode, exactParams);
    db::Recordset rs = runSearch(c, s, exact, exactParams);
    if (rs.recordCount() > 0)
        return rs;
    QVariantList likeParams;
    const QString like = startsWith(c, startExprs, text, likeParams);
    return runSearch(c, s, like, likeParams);
}

// ---- departments, accounts, units, suppliers ---------------------------

// spFA_SearchDepartment (text): Description, Code of vw_department.
db::Recordset searchDepartment(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT Description, Code FROM vw_department"), {}, {},
                    QStringLiteral("COALESCE(Description, ''), Code") };
    return codeSearch(c, s, a.text(0), QStringLiteral("Code"), { QStringLiteral("Description") });
}

// spFA_SearchAccount (text): the account codes, AccountCode, Account (the
// name), Life, DepRMode, Active and NonDepreciable, by name.
db::Recordset searchAccount(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT CategoryID AS AccountCode, Category AS Account, Life, DepRMode, "
                                   "Active, NonDepreciable FROM tbFACategory"),
                    {}, {}, QStringLiteral("COALESCE(Category, ''), CategoryID") };
    return codeSearch(c, s, a.text(0), QStringLiteral("CategoryID"),
                      { QStringLiteral("Category"), QStringLiteral("CategoryID") });
}

// spFA_SearchUOM (text): UnitofMeasureID, UnitofMeasure and Status of the
// program's units of measure, by name.
db::Recordset searchUom(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT UnitOfMeasureID AS UnitofMeasureID, UnitOfMeasure AS UnitofMeasure, "
                                   "Status FROM tbFAUnitOfMeasure"),
                    {}, {}, QStringLiteral("COALESCE(UnitOfMeasure, ''), UnitOfMeasureID") };
    return codeSearch(c, s, a.text(0), QStringLiteral("UnitOfMeasureID"), { QStringLiteral("UnitOfMeasure") });
}

// spFA_SearchSupplier (text): the suppliers of vw_supplier with their address
// block, by name.
db::Recordset searchSupplier(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT SupplierName AS supplierName, SupplierID AS supplierID, Address1, "
                                   "Address2, Address3, TelNum, FaxNo, SupplierType AS suppliertype, Status, "
                                   "ContactPerson, TIN FROM vw_supplier"),
                    {}, {}, QStringLiteral("COALESCE(SupplierName, ''), SupplierID") };
    return codeSearch(c, s, a.text(0), QStringLiteral("SupplierID"), { QStringLiteral("SupplierName") });
}

// spFA_SearchBudget (text): BudgetClass, BudgetClassID.
db::Recordset searchBudget(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT BudgetClass, BudgetClassID FROM tbFABudgetClass"), {}, {},
                    QStringLiteral("COALESCE(BudgetClass, ''), BudgetClassID") };
    return codeSearch(c, s, a.text(0), QStringLiteral("BudgetClassID"), { QStringLiteral("BudgetClass") });
}

// spFA_SearchMasterDepartment_Accessory (text): department, DepartmentID of
// the master file's departments.
db::Recordset searchMasterDepartment(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT PDept AS department, PDeptID AS DepartmentID FROM tbFAParentDepartment"),
                    {}, {}, QStringLiteral("COALESCE(PDept, ''), PDeptID") };
    return codeSearch(c, s, a.text(0), QStringLiteral("PDeptID"), { QStringLiteral("PDept") });
}

// spFA_SearchMasterItem_Accessory (text): item, itemCode of the active items
// of the item master.
db::Recordset searchMasterItem(db::Connection& c, const db::ProcArgs& a)
{
    const Search s{ QStringLiteral("SELECT Item AS item, ItemCode AS itemCode FROM tbFAMaster"),
                    { QStringLiteral("COALESCE(Active, 0) = 1") }, {}, QStringLiteral("COALESCE(Item, ''), ItemCode") };
    return codeSearch(c, s, a.text(0), QStringLiteral("ItemCode"), { QStringLiteral("Item") });
}

// spFA_LoadFAUser (mode, text). Mode '2': the program's users (right codes in
// the department "FA"), "User Name" and "User ID". Mode '3': the rights of
// one user (the text is the user ID) in the department "FA": RightsID (the
// first right code), right_code1 and right_code2. No other mode is offered.
db::Recordset loadFAUser(db::Connection& c, const db::ProcArgs& a)
{
    if (a.trimmed(0) == QLatin1String("3"))
        return c.query(QStringLiteral("SELECT right_code1 AS RightsID, right_code1, right_code2 FROM PASSWORD.TBPASSWORDMAIN "
                                      "WHERE EMPLOYEEID = ? AND DepartmentID = 'FA'"),
                       { a.trimmed(1) });
    const QString name = c.dialect().concat({ QStringLiteral("COALESCE(LastName, '')"), QStringLiteral("', '"),
                                              QStringLiteral("COALESCE(FirstName, '')"), QStringLiteral("' '"),
                                              QStringLiteral("COALESCE(MiddleName, '')") });
    if (a.trimmed(0) != QLatin1String("2"))
        return db::Recordset::fromRows({ QStringLiteral("User Name"), QStringLiteral("User ID") }, {});
    const Search s{ QStringLiteral("SELECT TRIM(%1) AS \"User Name\", EMPLOYEEID AS \"User ID\" "
                                   "FROM PASSWORD.TBPASSWORDMAIN").arg(name),
                    { QStringLiteral("DepartmentID = 'FA'") }, {}, QStringLiteral("1, 2") };
    return codeSearch(c, s, a.text(1), QStringLiteral("EMPLOYEEID"),
                      { QStringLiteral("LastName"), QStringLiteral("FirstName") });
}

// ---- items ---------------------------------------------------------------

// spFA_SearchItem (name filter, source, code filter, account filter).
// Source "0" lists the store's item master, anything else the program's.
// The name filter follows the common rule (a code finds its item); the code
// and account filters, when given, must equal the item's code and account.
db::Recordset searchItem(db::Connection& c, const db::ProcArgs& a)
{
    const bool store = a.trimmed(1) == QLatin1String("0");
    Search s;
    QString codeExpr, nameExpr, acctExpr;
    if (store) {
        s.select = QStringLiteral(
            "SELECT i.ItemID AS ItemID, i.ItemName AS ItemName, i.ItemDesc AS itemdesc, i.GLCode AS AccountCode, "
            "c.Category AS Account, i.UnitOfMeasureID AS UnitofMeasureID, u.UnitOfMeasure AS UnitofMeasure, "
            "i.ItemStatus AS itemstatus, CAST(NULL AS VARCHAR(150)) AS Major, CAST(NULL AS VARCHAR(10)) AS MajorCode, "
            "i.UnitCost AS UnitCost, CAST(NULL AS NUMERIC) AS Quantity, CAST(NULL AS NUMERIC(19,4)) AS Laborcost, "
            "CAST(NULL AS VARCHAR(100)) AS BrandName, CAST(NULL AS VARCHAR(100)) AS Manufacturer "
            "FROM Inventory.tbInvMaster i "
            "LEFT JOIN tbFACategory c ON c.CategoryID = i.GLCode "
            "LEFT JOIN Inventory.tbinvunitofmeasure u ON u.UnitOfMeasureID = i.UnitOfMeasureID");
        codeExpr = QStringLiteral("i.ItemID");
        nameExpr = QStringLiteral("i.ItemName");
        acctExpr = QStringLiteral("i.GLCode");
        s.orderBy = QStringLiteral("COALESCE(i.ItemName, ''), i.ItemID");
    } else {
        s.select = QStringLiteral(
            "SELECT m.ItemCode AS ItemID, m.Item AS ItemName, m.Specification AS itemdesc, m.AcctCode AS AccountCode, "
            "c.Category AS Account, m.UomID AS UnitofMeasureID, u.UnitOfMeasure AS UnitofMeasure, "
            "m.Active AS itemstatus, j.Major AS Major, m.MajorCode AS MajorCode, m.UnitCost AS UnitCost, "
            "m.Quantity AS Quantity, m.LaborCost AS Laborcost, m.BrandName AS BrandName, "
            "m.Manufacturer AS Manufacturer "
            "FROM tbFAMaster m "
            "LEFT JOIN tbFACategory c ON c.CategoryID = m.AcctCode "
            "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = m.UomID "
            "LEFT JOIN tbFAMajorCategory j ON j.MajorCode = m.MajorCode");
        codeExpr = QStringLiteral("m.ItemCode");
        nameExpr = QStringLiteral("m.Item");
        acctExpr = QStringLiteral("m.AcctCode");
        s.orderBy = QStringLiteral("COALESCE(m.Item, ''), m.ItemCode");
    }
    if (!a.trimmed(2).isEmpty()) {
        s.conditions << codeExpr + QStringLiteral(" = ?");
        s.params << a.trimmed(2);
    }
    if (!a.trimmed(3).isEmpty()) {
        s.conditions << acctExpr + QStringLiteral(" = ?");
        s.params << a.trimmed(3);
    }
    return codeSearch(c, s, a.text(0), codeExpr, { nameExpr });
}

// ---- major categories and their account links ---------------------------

const QStringList& majorColumns()
{
    static const QStringList cols{ "AccountCode", "Account", "MajorCode", "Major", "Active", "FK", "RefDef" };
    return cols;
}

// The major-category filter: a code finds its category (as a number too,
// "1" finds "00001"); other text the categories whose name or code starts with it.
db::Recordset majorSearch(db::Connection& c, const Search& s, const QString& text)
{
    return codeSearch(c, s, text, QStringLiteral("MajorCode"), { QStringLiteral("Major"), QStringLiteral("MajorCode") },
                      true);
}

// The major categories, each with its own account and that account's name.
Search categorySearch(db::Connection& c)
{
    return Search{ QStringLiteral(
                       "SELECT * FROM (SELECT m.Account AS AccountCode, c.Category AS Account, m.MajorCode AS MajorCode, "
                       "m.Major AS Major, m.Active AS Active, m.FK AS FK, %1 AS RefDef FROM tbFAMajorCategory m "
                       "LEFT JOIN tbFACategory c ON c.CategoryID = m.Account) majors")
                       .arg(c.dialect().concat({ QStringLiteral("COALESCE(m.Account, '')"), QStringLiteral("m.MajorCode") })),
                   {}, {}, QStringLiteral("MajorCode") };
}

// The account links, with the account's and the category's names.
Search linkSearch()
{
    return Search{ QStringLiteral(
                       "SELECT * FROM (SELECT l.AccountCode AS AccountCode, c.Category AS Account, "
                       "l.MajorCode AS MajorCode, m.Major AS Major, l.Active AS Active, l.FK AS FK, "
                       "l.RefDef AS RefDef FROM tbFAAccountMajorCategory l "
                       "LEFT JOIN tbFACategory c ON c.CategoryID = l.AccountCode "
                       "LEFT JOIN tbFAMajorCategory m ON m.MajorCode = l.MajorCode) links"),
                   {}, {}, QStringLiteral("AccountCode, MajorCode") };
}

// spFA_SearchBuildAccountMajorCategory (mode, account code, search text).
// Every mode returns AccountCode, Account, MajorCode, Major, Active, FK and RefDef.
//   "7"            the major-category list: each category with its own
//                  account; an account code limits it to that account.
//   "6"            the account links, filtered by account code (a code, or
//                  the start of one) and by major category.
//   "4"            every account link.
//   "5", "2", "3"  the major categories of an account (its active links and
//                  the categories whose own account it is), or every
//                  category when no account is given; RefDef is the account
//                  code followed by the major code.
db::Recordset searchBuildAccountMajorCategory(db::Connection& c, const db::ProcArgs& a)
{
    const QString mode = a.trimmed(0);
    const QString account = a.trimmed(1);
    const QString text = a.text(2);

    if (mode == QLatin1String("7")) {
        Search s = categorySearch(c);
        if (!account.isEmpty()) {
            s.conditions << QStringLiteral("AccountCode = ?");
            s.params << account;
        }
        return majorSearch(c, s, text);
    }
    if (mode == QLatin1String("4"))
        return runSearch(c, linkSearch());
    if (mode == QLatin1String("6")) {
        Search s = linkSearch();
        if (!account.isEmpty()) {
            // The account filter follows the common rule on the account code.
            QVariantList exact{ account };
            const db::Recordset hit = runSearch(c, s, QStringLiteral("AccountCode = ?"), exact);
            if (hit.recordCount() > 0) {
                s.conditions << QStringLiteral("AccountCode = ?");
                s.params << account;
            } else {
                QVariantList likeParams;
                s.conditions << "(" + startsWith(c, { QStringLiteral("AccountCode") }, account, likeParams) + ")";
                s.params << likeParams;
            }
        }
        return majorSearch(c, s, text);
    }
    if (mode == QLatin1String("5") || mode == QLatin1String("2") || mode == QLatin1String("3")) {
        if (account.isEmpty())
            return majorSearch(c, categorySearch(c), text);
        Search s;
        s.orderBy = QStringLiteral("MajorCode");
        s.select = QStringLiteral(
            "SELECT * FROM ("
            "SELECT l.AccountCode AS AccountCode, c.Category AS Account, m.MajorCode AS MajorCode, "
            "m.Major AS Major, m.Active AS Active, m.FK AS FK, COALESCE(l.RefDef, %1) AS RefDef "
            "FROM tbFAAccountMajorCategory l "
            "JOIN tbFAMajorCategory m ON m.MajorCode = l.MajorCode "
            "LEFT JOIN tbFACategory c ON c.CategoryID = l.AccountCode "
            "WHERE l.AccountCode = ? AND COALESCE(l.Active, 0) = 1 "
            "UNION "
            "SELECT m.Account AS AccountCode, c.Category AS Account, m.MajorCode AS MajorCode, "
            "m.Major AS Major, m.Active AS Active, m.FK AS FK, %2 AS RefDef "
            "FROM tbFAMajorCategory m "
            "LEFT JOIN tbFACategory c ON c.CategoryID = m.Account "
            "WHERE m.Account = ? AND NOT EXISTS (SELECT 1 FROM tbFAAccountMajorCategory l2 "
            "WHERE l2.AccountCode = m.Account AND l2.MajorCode = m.MajorCode "
            "AND COALESCE(l2.Active, 0) = 1)) majors")
            .arg(c.dialect().concat({ QStringLiteral("l.AccountCode"), QStringLiteral("l.MajorCode") }),
                 c.dialect().concat({ QStringLiteral("m.Account"), QStringLiteral("m.MajorCode") }));
        s.params = { account, account };
        return majorSearch(c, s, text);
    }
    return db::Recordset::fromRows(majorColumns(), {});
}

db::ProcedureRegistrar r1("spFA_SearchDepartment", searchDepartment);
db::ProcedureRegistrar r2("spFA_SearchAccount", searchAccount);
db::ProcedureRegistrar r3("spFA_SearchUOM", searchUom);
db::ProcedureRegistrar r4("spFA_SearchItem", searchItem);
db::ProcedureRegistrar r5("spFA_SearchSupplier", searchSupplier);
db::ProcedureRegistrar r6("spFA_SearchBuildAccountMajorCategory", searchBuildAccountMajorCategory);
db::ProcedureRegistrar r7("spFA_SearchBudget", searchBudget);
db::ProcedureRegistrar r8("spFA_SearchMasterDepartment_Accessory", searchMasterDepartment);
db::ProcedureRegistrar r9("spFA_SearchMasterItem_Accessory", searchMasterItem);
db::ProcedureRegistrar r10("spFA_LoadFAUser", loadFAUser);

} // namespace
