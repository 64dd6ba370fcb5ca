// The pick lists and look-ups of the asset movement windows: register assets
// for repair and transfer, outside repairs for job orders, asset statuses, and
// the department, holder, item and remarks of a property number or a repair
// request.
#include "foundation/clsAssetManager.h"

#include "foundation/globals.h"
#include "foundation/movement_filters.h"
#include "foundation/picklist.h"

namespace {

// The register's assets with their items; an asset without an item row is
// never listed.
const QString kAssetsWithItems = QStringLiteral(" FROM tbFAAssetManager a JOIN tbFAMaster m ON m.ItemCode = a.ItemID");

// The asset has a repair request that is neither posted nor cancelled.
const QString kOpenRepair = movementfilters::openRepairRequest();

// A register list searched on the item name.
picklist::List registerList(const QString& caption, const QString& columns, const QString& sources,
                            const QString& filter, const QVariantList& params, const QStringList& headings,
                            const QList<int>& widths)
{
    // The pieces are joined without adding blanks, so sources must be empty or begin with one, as
    // in " LEFT JOIN". Columns, sources and filter may use the alias a for the register and m for
    // the item. The filter must hold as many placeholders as params has values.
    picklist::List l;
    l.caption = caption;
    l.query = QStringLiteral("SELECT ") + columns + kAssetsWithItems + sources;
    l.filter = filter;
    l.params = params;
    l.SearchType = QStringLiteral("like");
    l.SearchColumn = "m.Item";
    l.headings = headings;
    l.widths = widths;
    return l;
}

// The search-function shape: the first row's first two columns into Code and
// Description (NULL as the empty text) and True, or both emptied and False.
bool codeAndName(clsAssetManager& am, const QString& sql, const QString& key)
{
    // The statement is left in the global gSQL after the call. It must have exactly one
    // placeholder, for the trimmed key, and select the code first and the name second. True means
    // that a row exists, not that it has a name: with a LEFT JOIN that finds nothing, the result
    // is True with an empty Description.
    gSQL = sql;
    const db::Recordset rs = gConn->query(gSQL, { key.trimmed() });
    const bool found = rs.recordCount() > 0;
    am.Code = found ? rs.field(0).text() : QString();
    am.Description = found ? rs.field(1).text() : QString();
    return found;
}

} // namespace

// Copies the chosen row into the object's fields as the caller's list directs. Fields not in the
// list keep their old values, so a method has to name each one its callers rely on.
void clsAssetManager::takePick(const std::array<QString, 10>& columns, std::initializer_list<PickCopy> copies)
{
    for (const PickCopy& c : copies) {
        // Columns count from 1 to 9, although the array has ten places. Column 0 or anything above
        // 9 gives empty text instead of an element, which also keeps the index inside the array.
        const QString value = c.column >= 1 && c.column <= 9 ? columns[c.column] : QString();
        switch (c.to) {
        case PickTo::Code: Code = value; break;
        case PickTo::Description: Description = value; break;
        case PickTo::Description2: setDescription2(value); break;
        // Turns the enumerator into the number of the result field, so ResultCode1 to the last one
        // must stay consecutive in PickTo. ResultCode3 lies 2 after ResultCode1, and 2 + 1 gives
        // field 3. A new target of another kind needs its own case, or it would land here.
        default: setResultCode(int(c.to) - int(PickTo::ResultCode1) + 1, value); break;
        }
    }
}

// ---------------------------------------------------------------- pick lists

bool clsAssetManager::BrowseRepairAll(const QString& criteria)
{
    // The condition comes from movementfilters and no parameters are passed, so it must not
    // contain a placeholder.
    const picklist::List l = registerList(
        QStringLiteral("List of Items"), QStringLiteral("a.PropNum, a.ItemID, m.Item"), QString(),
        movementfilters::repairAll(gConn->dialect()),
        {}, { "PropNum", "ItemID", "Item" }, { 3500, 1000, 5500 });
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowseRepairPropNum(const QString& criteria, const QString&)
{
    // NOT is simply put in front of the shared condition, so that text has to be one predicate or
    // stand in parentheses; with a bare AND or OR inside, only its first part would be negated.
    // The LEFT JOIN keeps assets that have no employee row.
    const picklist::List l = registerList(
        QStringLiteral("List of Items for Repair"), QStringLiteral("a.PropNum, a.ItemID, m.Item, e.EmpName"),
        QStringLiteral(" LEFT JOIN vw_Emp e ON e.empnum = a.EmpID"), QStringLiteral("NOT ") + kOpenRepair, {},
        { "PropNum", "ItemID", "Item", "empname" }, { 3500, 1000, 5500 });
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowseRepairUserId(const QString& criteria, const QString& employeeId)
{
    // The trimmed employee number is the single parameter, so the filter from movementfilters must
    // hold exactly one placeholder. The department is joined only for display and does not drop an
    // asset without one.
    const picklist::List l = registerList(
        QStringLiteral("List of Items"), QStringLiteral("a.PropNum, a.ItemID, m.Item, d.Description"),
        QStringLiteral(" LEFT JOIN vw_department d ON d.Code = a.DeptID"),
        movementfilters::repairByUser(gConn->dialect()),
        { employeeId.trimmed() }, { "PropNum", "ItemID", "Item", "Pdept" }, { 1000, 1500, 4000 });
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

// Differs from BrowseRepairUserId in the filter, the caption and the widths; the selected columns
// are the same, and again only the property number is taken.
bool clsAssetManager::BrowseTransferUserId(const QString& criteria, const QString& employeeId)
{
    const picklist::List l = registerList(
        QStringLiteral("List of Items for Transfer"), QStringLiteral("a.PropNum, a.ItemID, m.Item, d.Description"),
        QStringLiteral(" LEFT JOIN vw_department d ON d.Code = a.DeptID"),
        movementfilters::transferByUser(), { employeeId.trimmed() },
        { "PropNum", "ItemID", "Item", "Department" }, { 7500, 1500, 1500 });
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

// Has the same columns and layout as BrowseTransferUserId, but the parameter is a department code
// and the filter is the one for departments.
bool clsAssetManager::BrowseTransferDept(const QString& criteria, const QString& departmentCode)
{
    const picklist::List l = registerList(
        QStringLiteral("List of Items for Transfer"), QStringLiteral("a.PropNum, a.ItemID, m.Item, d.Description"),
        QStringLiteral(" LEFT JOIN vw_department d ON d.Code = a.DeptID"),
        movementfilters::transferByDept(), { departmentCode.trimmed() },
        { "PropNum", "ItemID", "Item", "Department" }, { 7500, 1500, 1500 });
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowsePropNum(const QString& criteria)
{
    // The empty filter adds no condition, so every register asset that has an item row can be
    // listed, whatever its repair or transfer state.
    const picklist::List l = registerList(QStringLiteral("List of Items from Master List"),
                                          QStringLiteral("a.PropNum, a.ItemID, m.Item, m.specification"), QString(),
                                          QString(), {}, { "PropNum", "ItemID", "Item", "specification" },
                                          { 2500, 1000, 3500 });
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 1 } });
    return p.picked();
}

bool clsAssetManager::BrowsePostedRepairPropNum(const QString& criteria, const QString& number)
{
    // Filled by hand because registerList builds a SELECT, while this list runs a procedure. The
    // number is passed as it comes, without the trimming done for the other keys here.
    picklist::List l;
    l.caption = QStringLiteral("List of Items for Outside Repair");
    l.SearchType = QStringLiteral("SP");
    l.procedure = QStringLiteral("RidovAdedu..spFA_LoadJO_List");
    l.params = { number };
    l.widths = { 2500, 1200, 2500 };
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    // Column 1 goes to ResultCode1 and column 2 to Code. From column 4 on, the result field is
    // numbered two below its column, so column 7 ends in ResultCode5.
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 3 }, { PickTo::ResultCode1, 1 },
                             { PickTo::ResultCode2, 4 }, { PickTo::ResultCode3, 5 }, { PickTo::ResultCode4, 6 },
                             { PickTo::ResultCode5, 7 } });
    // Success is judged by column 2, the one copied to Code, and not by picked(). A row whose
    // second column is blank counts as no pick, although the fields above have been written by
    // then.
    return !p.ResultCode[2].trimmed().isEmpty();
}

bool clsAssetManager::BrowseAssetStatus(const QString& criteria)
{
    picklist::List l;
    l.caption = QStringLiteral("Asset Status");
    // The status name is selected first and its ID second, so Code is read from column 2 and
    // Description from column 1.
    l.query = QStringLiteral("SELECT FAStatus, FAStatID FROM tbFAAssetStatus");
    l.SearchType = QStringLiteral("orlike");
    l.SearchColumn = "FAStatus";
    l.Condition2 = "FAStatID";
    l.headings = { "FAStatus", "FAStatID" };
    l.widths = { 5000, 1500, 1500 };
    const picklist::Pick p = picklist::show(l, criteria, picklist::Window::Shared);
    takePick(p.ResultCode, { { PickTo::Code, 2 }, { PickTo::Description, 1 } });
    return p.picked();
}

// ---------------------------------------------------------------- look-ups

bool clsAssetManager::SearchAM_Dept(const QString& propNum, const QString&)
{
    // The LEFT JOIN lets an asset whose department has no row still be found: Code holds the
    // DeptID and Description is empty.
    return codeAndName(*this, QStringLiteral("SELECT a.DeptID, d.Description FROM tbFAAssetManager a "
                                             "LEFT JOIN vw_department d ON d.Code = a.DeptID WHERE a.PropNum = ?"), propNum);
}

bool clsAssetManager::SearchAM_Emp(const QString& propNum)
{
    return codeAndName(*this, QStringLiteral("SELECT a.EmpID, e.EmpName FROM tbFAAssetManager a "
                                             "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID WHERE a.PropNum = ?"), propNum);
}

// Uses an inner join, unlike the department and holder look-ups, so an asset whose item has no
// master row gives False and empties both fields.
bool clsAssetManager::SearchAM_Item(const QString& propNum)
{
    return codeAndName(*this, QStringLiteral("SELECT m.ItemCode, m.Item FROM tbFAAssetManager a "
                                             "JOIN tbFAMaster m ON m.ItemCode = a.ItemID WHERE a.PropNum = ?"), propNum);
}

// Starts from tbFAAssetForList, so a property number must stand in that list's Col1 as well as in
// the register to be found. The code is the register's ItemID, which is there even when the item
// row is not.
bool clsAssetManager::SearchRepairItem(const QString& propNum)
{
    return codeAndName(*this, QStringLiteral("SELECT a.ItemID, m.Item FROM tbFAAssetForList l "
                                             "JOIN tbFAAssetManager a ON a.PropNum = l.Col1 "
                                             "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID WHERE l.Col1 = ?"), propNum);
}

bool clsAssetManager::SearchRepairDept(const QString& propNum, const QString&)
{
    return codeAndName(*this, QStringLiteral("SELECT a.DeptID, d.Description FROM tbFAAssetForList l "
                                             "JOIN tbFAAssetManager a ON a.PropNum = l.Col1 "
                                             "LEFT JOIN vw_department d ON d.Code = a.DeptID WHERE l.Col1 = ?"), propNum);
}

bool clsAssetManager::SearchRepairEmp(const QString& propNum)
{
    // The holder is the one the register names for the asset. An employee number without a row in
    // vw_Emp still gives True, with an empty name.
    return codeAndName(*this, QStringLiteral("SELECT a.EmpID, e.EmpName FROM tbFAAssetForList l "
                                             "JOIN tbFAAssetManager a ON a.PropNum = l.Col1 "
                                             "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID WHERE l.Col1 = ?"), propNum);
}

bool clsAssetManager::SearchRepairRemarks(const QString& serial)
{
    // Code is not this look-up's: it keeps what it held.
    const QString code = Code;
    // Serial is selected only to fill the first of the two columns codeAndName expects; the
    // remarks are the second and go to Description. The call overwrites Code, with empty text if
    // nothing is found, so the saved value is put back in both cases.
    const bool found = codeAndName(*this, QStringLiteral("SELECT Serial, Remarks FROM tbFAAssetRepair WHERE Serial = ?"), serial);
    Code = code;
    return found;
}

// The key is a repair request's serial, not a property number. The request is the leading table
// and both joins are LEFT, so it is found even when its asset has left the register; Code then
// still holds DeptFrom and Description is empty.
bool clsAssetManager::SearchRepairDepartment(const QString& serial)
{
    return codeAndName(*this, QStringLiteral("SELECT r.DeptFrom, d.Description FROM tbFAAssetRepair r "
                                             "LEFT JOIN tbFAAssetManager a ON a.PropNum = r.PropNum "
                                             "LEFT JOIN vw_department d ON d.Code = a.DeptID WHERE r.Serial = ?"), serial);
}

// Follows the same path as SearchRepairDepartment, with EmpFrom as the code, and likewise returns
// True for a request whose asset or employee row is absent.
bool clsAssetManager::SearchRepairEmployee(const QString& serial)
{
    return codeAndName(*this, QStringLiteral("SELECT r.EmpFrom, e.EmpName FROM tbFAAssetRepair r "
                                             "LEFT JOIN tbFAAssetManager a ON a.PropNum = r.PropNum "
                                             "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID WHERE r.Serial = ?"), serial);
}
