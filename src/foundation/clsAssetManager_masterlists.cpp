// The master-data pick lists behind the browse buttons beside the program's
// code boxes: items, accounts, major categories, employees, departments,
// sections, units, suppliers, periods, property numbers, item types, posted
// job orders and receiving reports.
#include "foundation/clsAssetManager.h"

#include "foundation/globals.h"
#include "foundation/picklist.h"
#include "ui/msgbox.h"

namespace {

// Casts a column to text in the connected database's own dialect, so that the filters on active,
// itemtype and status can compare it with quoted constants such as '1' or 'A' without depending on
// how the column is stored.
QString asText(const QString& column) { return gConn->dialect().toText(column); }

// Fills a list that runs a SELECT. The search columns name columns of the query's sources, not the
// aliases shown as headings. In this file a "like" list passes one search column and an empty
// condition2, and an "orlike" list passes both. The filter, order and parameters are not set here;
// a caller that needs them assigns them to the returned list before showing it.
picklist::List queryList(const QString& caption, const QString& query, const QString& searchType,
                         picklist::Clause searchColumn, picklist::Clause condition2, const QStringList& headings,
                         const QList<int>& widths)
{
    picklist::List l;
    l.caption = caption;
    l.query = query;
    l.SearchType = searchType;
    l.SearchColumn = searchColumn;
    l.Condition2 = condition2;
    l.headings = headings;
    l.widths = widths;
    return l;
}

// Fills a list that runs a stored procedure, marked by the search type "SP" instead of a query. No
// headings are set, and leading becomes the parameter list in the order given, so it has to follow
// the procedure's own parameter order.
picklist::List procedureList(const QString& caption, const QString& procedure, const QVariantList& leading,
                             const QList<int>& widths)
{
    picklist::List l;
    l.caption = caption;
    l.SearchType = QStringLiteral("SP");
    l.procedure = procedure;
    l.params = leading;
    l.widths = widths;
    return l;
}

// The two values are texts, not numbers. The main types passed in this file are "1" for items, "2"
// for accounts, "3" for departments, "4" for suppliers, "5" for major categories and "6" for
// sections; the employee list passes an empty one. A list that never comes through here keeps the
// defaults of picklist::List.
void maintenance(picklist::List& l, const QString& showMain, const QString& mainType)
{
    l.ShowMain = showMain;
    l.MainType = mainType;
}

// "last, first middle" of a name's parts, a missing part as the empty text.
QString fullName(const QString& last, const QString& first, const QString& middle)
{
    // The arguments are SQL expressions set into the text as they stand, not values. Each part
    // needs its COALESCE because a NULL can turn a whole concatenation into NULL and lose the
    // name. The separators are fixed, so a row with only the last name Cruz gives "Cruz," followed
    // by two spaces; a caller that wants the end clean trims the result.
    return gConn->dialect().concat({ QStringLiteral("COALESCE(%1, '')").arg(last), QStringLiteral("', '"),
                                     QStringLiteral("COALESCE(%1, '')").arg(first), QStringLiteral("' '"),
                                     QStringLiteral("COALESCE(%1, '')").arg(middle) });
}

using picklist::Window;

} // namespace

// Only Code is taken, from the first column; Description and the numbered result fields keep what
// an earlier pick left in them.
bool clsAssetManager::BrowsePostedrr_FromInventory(const QString& criteria)
{
    const picklist::List l = procedureList(QStringLiteral("Search Posted FA from Inventory List by RR Number."),
                                           QStringLiteral("RidovAdedu..spFA_LoadPO_JOList"), {}, { 1500, 1500, 3000 });
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    // The copy runs before the result is tested, here and in the other lists, so the named fields
    // are overwritten whatever picked() answers. A caller should look at the returned value before
    // using them.
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

// The supplier key is trimmed and handed to the procedure as its one leading parameter, so stray
// blanks from a text box do not reach it.
bool clsAssetManager::BrowseCA_forReturn(const QString& supplierKey, const QString& criteria)
{
    // The second column has a width of 0 but still belongs to the row: takePick reads it into
    // ResultCode2. Dropping it would shift the description away from column 3.
    const picklist::List l = procedureList(QStringLiteral("List of RRs"), QStringLiteral("RidovAdedu..spFA_LoadCA_ReturnList"),
                                           { supplierKey.trimmed() }, { 1200, 0, 4500, 2500 });
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::ResultCode2, 2 }, { PickTo::Description, 3 } });
    return p.picked();
}

// Takes no leading parameter, unlike the list for a supplier's returns. Code comes from column 1
// and Description from column 3; columns 2 and 4 are not copied.
bool clsAssetManager::BrowseWD_forReturn(const QString& criteria)
{
    const picklist::List l = procedureList(QStringLiteral("List of Withdrawals"), QStringLiteral("RidovAdedu..spFA_LoadWD_ReturnList"), {},
                                           { 1500, 1500, 4500, 1200 });
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::Description, 3 } });
    return p.picked();
}

// The source depends on the client: one client name reads the job orders with a query, the others
// through a stored procedure. Both have to deliver their columns in the same positions, because a
// single takePick call serves them.
bool clsAssetManager::BrowsePostedJO(const QString& criteria)
{
    picklist::List l;
    if (gClientName == QLatin1String("TOLM")) {
        // The order of the selected columns is fixed by the copies below: recordnumber is column 1
        // and goes to Code, the J.O. number is column 2 and goes to ResultCode3, and the supplier
        // name is column 5 and goes to ResultCode2. The LEFT JOIN keeps a job order whose supplier
        // has no row.
        l = queryList(QString(),
                      QStringLiteral("SELECT A.recordnumber, A.PONumber AS \"J.O. Number\", A.RIVNumber AS \"P.R. Number\", "
                                     "A.Requisitioner, B.SupplierName FROM Inventory..tbInvPettyJobOrder A "
                                     "LEFT JOIN INVENTORY..tbInvSupplier B ON A.Supplier = B.SupplierID"),
                      QStringLiteral("orlike"), "A.PONumber", "A.Ponumber",
                      { "recordnumber", "J.O. Number", "P.R. Number", "Requisitioner", "SupplierName" }, {});
    } else {
        l = procedureList(QString(), QStringLiteral("RidovAdedu..spFA_LoadCA_JO"), {}, {});
    }
    // Set after the branch because each branch assigns a whole new list to l; a caption or widths
    // given earlier would be lost.
    l.caption = QStringLiteral("List of Posted Job Orders");
    l.widths = { 1500, 1500, 3000 };
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::ResultCode2, 5 }, { PickTo::ResultCode3, 2 } });
    return p.picked();
}

// Selects the code first and the description second, so they are copied from columns 1 and 2.
// BrowseDepartmentS reads the same view with the two the other way round, so the copy lists of the
// two methods cannot be exchanged.
bool clsAssetManager::BrowseDepartment(const QString& criteria)
{
    const picklist::List l = queryList(QStringLiteral("Search Departments(Sections)"),
                                       QStringLiteral("SELECT Code, Description FROM vw_department"), QStringLiteral("orlike"),
                                       "Code", "code", { "Code", "Description" },
                                       { 1200, 4500, 2500 });
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::Description, 2 } });
    return p.picked();
}

// Reads the section codes by their full database name, so the list does not depend on which
// database the connection has as its current one.
bool clsAssetManager::BrowsePayrollSection(const QString& criteria)
{
    const picklist::List l = queryList(QStringLiteral("Search Payroll Sections"),
                                       QStringLiteral("SELECT Code, Description FROM ridovadedu..tbcsectioncode"),
                                       QStringLiteral("orlike"), "Code", "description",
                                       { "Code", "Description" }, { 1200, 4500, 2500 });
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::Description, 2 } });
    return p.picked();
}

// Same view and columns as BrowseDepartment; what differs is the caption and the second search
// column, here the description instead of the code.
bool clsAssetManager::BrowsePayrollDepartment(const QString& criteria)
{
    const picklist::List l = queryList(QStringLiteral("Search Payroll Departments"),
                                       QStringLiteral("SELECT Code, Description FROM vw_department"), QStringLiteral("orlike"),
                                       "Code", "description", { "Code", "Description" },
                                       { 1200, 4500, 2500 });
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::Description, 2 } });
    return p.picked();
}

bool clsAssetManager::BrowsePassUser(const QString& criteria)
{
    // One row per user row: a user of both departments is listed twice.
    picklist::List l = queryList(QStringLiteral("Search Calvex Users"),
                                 QStringLiteral("SELECT employeeid AS \"Employee ID#\", UPPER(TRIM(")
                                     + fullName(QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"))
                                     + QStringLiteral(")) AS \"Employee Name\" FROM password..tbpasswordmain"),
                                 QStringLiteral("like"), "LASTNAME", {},
                                 { "Employee ID#", "Employee Name" }, { 1200, 4500, 2500 });
    // The filter is kept apart from the query, which has no WHERE of its own. DepartmentID is not
    // among the selected columns, so the condition works on the source table and not on the
    // displayed row.
    l.filter = QStringLiteral("DepartmentID IN ('FA', '56')");
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 }, { PickTo::Description, 2 } });
    return p.picked();
}

// The displayed name is built from last and first name only, each guarded against NULL. The search
// goes to LastName and EMPNUM themselves and not to the built name, so a text such as "Cruz, Ana"
// matches neither part as it is stored.
bool clsAssetManager::BrowseRequisitioners(const QString& criteria)
{
    picklist::List l = queryList(QStringLiteral("Search Employee List"),
                                 QStringLiteral("SELECT ")
                                     + gConn->dialect().concat({ QStringLiteral("COALESCE(LastName, '')"), QStringLiteral("', '"),
                                                                 QStringLiteral("COALESCE(FirstName, '')") })
                                     + QStringLiteral(" AS EmployeeName, empnum AS Empnum, department FROM Ridovadedu..vw_emp"),
                                 QStringLiteral("orlike"), "LastName", "EMPNUM",
                                 { "EmployeeName", "Empnum", "department" }, { 4500, 1500, 1500 });
    // Limits the list to employees with status code '1'. BrowseEmployee applies the same
    // condition, so a change to one probably concerns the other.
    l.filter = QStringLiteral("EmployeeStatusCode = '1'");
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    // The name is selected first and the number second, hence Code from column 2 and Description
    // from column 1. The department in column 3 is shown but not copied.
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

// One method serves two sources. Without fromInventory it lists the active rows of tbfamaster with
// nine columns; with it, the inventory master with name and number only. Both put the name in
// column 1 and the number in column 2, which lets them share the copies to Code and Description.
// itemType narrows only the first source, though it sets the caption for both.
bool clsAssetManager::BrowseItemCode(const QString& criteria, bool fromInventory, const QString& itemType,
                                     bool isRIVItemSearch)
{
    picklist::List l;
    maintenance(l, QStringLiteral("1"), QStringLiteral("1"));
    l.IsRIVItemSearch = isRIVItemSearch ? QStringLiteral("True") : QStringLiteral("False");
    l.caption = itemType.isEmpty()               ? QStringLiteral("Search RidovAdedu & Spareparts Master File")
        : itemType == QLatin1String("1") ? QStringLiteral("RidovAdedu Master File")
                                         : QStringLiteral("Spareparts Master File");
    l.SearchType = QStringLiteral("orlike");
    if (!fromInventory) {
        // The nine columns match the nine headings and the positions copied by takePick, so a new
        // column belongs at the end. COALESCE supplies what a caller gets for a missing value:
        // item type '1', unit cost 1, and empty text for specification and major category. The
        // LEFT JOIN keeps items whose unit has no row.
        l.query = QStringLiteral("SELECT m.item, m.itemcode, COALESCE(m.specification, ''), m.acctCode, "
                                 "COALESCE(m.majorcode, ''), COALESCE(%1, '1'), COALESCE(m.unitCost, 1), m.UomID, "
                                 "u.UnitOfMeasure FROM tbfamaster m "
                                 "LEFT JOIN tbFAUnitOfMeasure u ON m.UomID = u.UnitOfMeasureID")
                      .arg(asText(QStringLiteral("m.itemtype")));
        l.filter = QStringLiteral("%1 = '1'").arg(asText(QStringLiteral("m.active")));
        // The argument and the stored type use different codes: "1" asks for stored type '1', but
        // "0" asks for stored type '2'. An item with a NULL type counts as '1', so it appears
        // under "1" and not under "0". An empty itemType adds no condition and lists both kinds.
        if (itemType == QLatin1String("1"))
            l.filter += QStringLiteral(" AND COALESCE(%1, '1') = '1'").arg(asText(QStringLiteral("m.itemtype")));
        else if (itemType == QLatin1String("0"))
            l.filter += QStringLiteral(" AND COALESCE(%1, '1') = '2'").arg(asText(QStringLiteral("m.itemtype")));
        l.SearchColumn = "m.itemcode";
        l.Condition2 = "m.item";
        l.headings = { "Item", "Item Code", "Specification", "Acct Code", "Major Category", "RR Type", "Unit Cost",
                       "UomID", "UOM" };
    } else {
        l.query = QStringLiteral("SELECT itemname, itemid FROM Inventory..tbInvMaster");
        l.SearchColumn = "itemid";
        l.Condition2 = "itemname";
        l.headings = { "itemname", "itemid" };
    }
    l.widths = { 3500, 1500, 1500, 1500 };
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    // Column n goes to ResultCode n from 3 to 9, so for the tbfamaster source ResultCode5 is the
    // major category, ResultCode7 the unit cost and ResultCode9 the unit's name. ResultCode1 and
    // ResultCode2 are not written, since their columns already go to Description and Code.
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 }, { PickTo::ResultCode3, 3 },
                             { PickTo::ResultCode4, 4 }, { PickTo::ResultCode5, 5 }, { PickTo::ResultCode6, 6 },
                             { PickTo::ResultCode7, 7 }, { PickTo::ResultCode8, 8 }, { PickTo::ResultCode9, 9 } });
    return p.picked();
}

bool clsAssetManager::BrowseAccountCode(const QString& criteria)
{
    picklist::List l = queryList(QStringLiteral("Search Account Code"),
                                 QStringLiteral("SELECT Category AS \"Account Description\", CategoryID AS \"Account Code\", "
                                                "Life FROM RidovAdedu..tbFACategory"),
                                 QStringLiteral("like"), "Category", {},
                                 { "Account Description", "Account Code", "Life" }, { 4500, 1500, 1500 });
    maintenance(l, QStringLiteral("1"), QStringLiteral("2"));
    const picklist::Pick p = picklist::show(l, criteria, Window::Shared);
    // Code is taken from the pick's own Code member and not from a numbered column, which is why
    // the copies below leave it out. Description gets the category name and Description2 the value
    // of Life.
    Code = p.Code;
    takePick(p.ResultCode, { { PickTo::Description, 1 }, { PickTo::Description2, 3 } });
    return p.picked();
}

bool clsAssetManager::BrowseMajorCode(const QString& criteria)
{
    // The subselect is DISTINCT so that repeated rows of the same category and name do not
    // multiply the major codes. Two different names under one categoryid would still list a major
    // code twice. A NULL Account is compared as empty text, and the LEFT JOIN keeps the major code
    // when no category matches.
    picklist::List l = queryList(QStringLiteral("Search Major Code"),
                                 QStringLiteral("SELECT a.Major AS \"Major Code Description\", a.MajorCode, a.FK, a.Account, "
                                                "c.category AS \"Account Name\" FROM tbfamajorcategory a "
                                                "LEFT JOIN (SELECT DISTINCT categoryid, category FROM RidovAdedu..tbFacategory) c "
                                                "ON c.categoryid = COALESCE(a.Account, '')"),
                                 QStringLiteral("orlike"), "a.Major", "a.MajorCode",
                                 { "Major Code Description", "MajorCode", "FK", "Account", "Account Name" },
                                 { 7500, 1500, 1500, 1500, 1500 });
    maintenance(l, QStringLiteral("1"), QStringLiteral("5"));
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    // Column 4 is the account and column 5 its name, going to ResultCode2 and Description2. FK in
    // column 3 is displayed only.
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 }, { PickTo::ResultCode2, 4 },
                             { PickTo::Description2, 5 } });
    return p.picked();
}

bool clsAssetManager::BrowseEmployee(const QString& criteria)
{
    // The second search column, LastName, is a column of vw_Emp that is not selected; the row
    // shows the ready-made EMPNAME instead.
    picklist::List l = queryList(QStringLiteral("Employee List"),
                                 QStringLiteral("SELECT EMPNAME AS EmployeeName, empnum AS Empnum FROM vw_Emp"),
                                 QStringLiteral("orlike"), "empnum", "LastName",
                                 { "EmployeeName", "Empnum" }, { 4500, 1500, 1500 });
    l.filter = QStringLiteral("EmployeeStatusCode = '1'");
    maintenance(l, QStringLiteral("1"), QString());
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

// The second parameter is unnamed and has no effect on the list. Rows are ordered by description,
// and the description is column 1, so Code is read from column 2.
bool clsAssetManager::BrowseDepartmentS(const QString& criteria, const QString&)
{
    picklist::List l = queryList(QStringLiteral("Search Departments"),
                                 QStringLiteral("SELECT Description, Code FROM vw_department"), QStringLiteral("orlike"),
                                 "Code", "description", { "Description", "Code" },
                                 { 4000, 1500 });
    l.SearchOrder = "Description";
    maintenance(l, QStringLiteral("1"), QStringLiteral("3"));
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

// Works only for mode "0"; any other mode gets the message and False. Both early exits leave Code
// and Description as they were, because takePick is not reached.
bool clsAssetManager::BrowseSection(const QString& criteria, const QString& mode, const QString& parentDepartment)
{
    if (mode != QLatin1String("0")) {
        ui::MsgBox(QStringLiteral("No sections found."), ui::vbCritical | ui::vbOKOnly);
        return false;
    }
    // The sections of the parent department, or every section for an empty one.
    Field1 = parentDepartment;
    // Field1 and injectString are members and keep these values after the method returns, also
    // when no section is found. The department travels as a bound parameter and never becomes part
    // of the SQL text.
    injectString = parentDepartment.isEmpty() ? QString() : QStringLiteral("PDeptID = ?");
    // Checks for rows first, so that the user gets a message instead of an empty pick window.
    if (gConn->query(QStringLiteral("SELECT 1 FROM ridovadedu..tbFADepartment WHERE PDeptID = ?"), { parentDepartment })
            .recordCount() <= 0) {
        ui::MsgBox(QStringLiteral("No sections found."), ui::vbCritical | ui::vbOKOnly);
        return false;
    }
    picklist::List l = queryList(QStringLiteral("List of Sections"),
                                 QStringLiteral("SELECT Department AS SectionName, DeptID AS Code FROM tbFADepartment"),
                                 QStringLiteral("orlike"), "DeptID", "Department",
                                 { "SectionName", "Code" }, { 4000, 1500 });
    l.filter = injectString;
    // The parameter may be given only together with its placeholder. For the parent "12" the
    // filter is "PDeptID = ?" with the one parameter "12"; with an empty filter there is no
    // placeholder, and a parameter would have nothing to bind to.
    if (!injectString.isEmpty())
        l.params = { Field1 };
    l.SearchOrder = "Department";
    maintenance(l, QStringLiteral("1"), QStringLiteral("6"));
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

// The flag changes only the table read. Both tables must therefore offer UnitofMeasure,
// UnitofMeasureID and status under these names.
bool clsAssetManager::BrowseUOM(const QString& criteria, bool fromInventory)
{
    picklist::List l = queryList(QStringLiteral("Unit of Measure List"),
                                 QStringLiteral("SELECT UnitofMeasure AS Description, UnitofMeasureID AS ID FROM ")
                                     + (fromInventory ? QStringLiteral("Inventory..tbinvunitofmeasure")
                                                      : QStringLiteral("tbfaunitofmeasure")),
                                 QStringLiteral("orlike"), "UnitofMeasureID", "UnitofMeasure",
                                 { "Description", "ID" }, { 2500, 1500, 1500 });
    // Only units whose status is '1' are offered, whichever table was chosen.
    l.filter = QStringLiteral("%1 = '1'").arg(asText(QStringLiteral("status")));
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

// The second parameter is unnamed and ignored. This list passes "0" as its ShowMain text, where
// the other lists that call maintenance pass "1".
bool clsAssetManager::BrowseSupplier(const QString& criteria, const QString&)
{
    picklist::List l = queryList(QStringLiteral("Search Suppliers"),
                                 QStringLiteral("SELECT SupplierName, SupplierID FROM vw_supplier"), QStringLiteral("orlike"),
                                 "supplierID", "SupplierName",
                                 { "SupplierName", "SupplierID" }, { 7500, 1500, 1500 });
    maintenance(l, QStringLiteral("0"), QStringLiteral("4"));
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowseManfacturer(const QString& criteria)
{
    picklist::List l = queryList(QStringLiteral("List of Unit of Manfacturers"),
                                 QStringLiteral("SELECT SupplierName, SupplierID FROM tbfaSupplier"), QStringLiteral("orlike"),
                                 "SupplierID", "SupplierName",
                                 { "SupplierName", "SupplierID" }, { 7500, 1500, 1500 });
    // Here the active mark is the letter 'A', not the '1' used for units of measure and items.
    l.filter = QStringLiteral("%1 = 'A'").arg(asText(QStringLiteral("status")));
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowsePeriod(const QString& criteria)
{
    const db::Dialect& d = gConn->dialect();
    // Both dates are turned into text by the dialect, so the window shows them in one form on any
    // supported database. The two-argument form of arg fills %1 and %2 in one pass, so a percent
    // sign inside the first expression cannot be taken for a placeholder.
    picklist::List l = queryList(QStringLiteral("List of Accounting Periods"),
                                 QStringLiteral("SELECT Period, %1 AS DateStart, %2 AS DateEnd FROM RidovAdedu..periods")
                                     .arg(d.mdyText(QStringLiteral("pd_start")), d.mdyText(QStringLiteral("pd_end"))),
                                 QStringLiteral("like"), "Period", {},
                                 { "Period", "DateStart", "DateEnd" }, { 2500, 2500, 2500 });
    // Descending order puts the highest period at the top.
    l.SearchOrder = "Period DESC";
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowsePropNumItemName(const QString& criteria)
{
    // Both LEFT JOINs start from the asset, so a property number whose item or holder has no row
    // is still listed, with those columns NULL. DeptID fills columns 3 and 4 and the headings
    // repeat it, so a change to the selected columns has to be made in the headings too.
    picklist::List l = queryList(QStringLiteral("List of Property Numbers with their Item Description"),
                                 QStringLiteral("SELECT b.Item, a.PropNum, a.DeptID, a.DeptID, a.EmpID, c.EmpName "
                                                "FROM tbFAAssetManager a LEFT JOIN tbfamaster b ON b.itemcode = a.itemid "
                                                "LEFT JOIN vw_Emp c ON c.empnum = a.EmpID"),
                                 QStringLiteral("orlike"), "a.PropNum", "b.item",
                                 { "Item", "PropNum", "DeptID", "DeptID", "EmpID", "EmpName" }, { 3500, 1500 });
    l.SearchOrder = "a.PropNum";
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowseRRtype(const QString& criteria)
{
    // Two fixed rows, read from no table.
    const picklist::List l = queryList(
        QStringLiteral("Item Type Description"),
        QStringLiteral("SELECT ItemType, ItemTypeID FROM (SELECT 'Regular Items' AS ItemType, '1' AS ItemTypeID "
                       "UNION ALL SELECT 'Maintenance Materials/ Spareparts', '2') types"),
        QStringLiteral("orlike"), "ItemType", "ItemTypeID", { "ItemType", "ItemTypeID" },
        { 3500, 1500, 1500 });
    const picklist::Pick p = picklist::show(l, criteria, Window::New);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}
