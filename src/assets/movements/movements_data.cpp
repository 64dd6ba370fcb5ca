/*
 * Records transfers and repairs of assets, from request to posting and cancellation, and keeps the
 * register row in tbFAAssetManager in step. A request is a row without the posted flag;
 * updateTransfer and updateRepair post it, while insertTransfer and insertRepair write a row
 * already posted. The register is changed by moveAsset and markUnderRepair, which take effect
 * while the row still matches the Holder read earlier, so their boolean result must be checked.
 * Nothing here commits: a movement row and its register change belong in one transaction of the
 * caller.
 */
#include "assets/movements/movements_data.h"

#include "db/dberror.h"
#include "db/lockplan.h"
#include "foundation/movement_filters.h"

namespace movements {

namespace {
// The table name as one of the two known tables (never caller text).
const QString& knownTable(const QString& table)
{
    // The names returned here are pasted into SQL text or passed as the serial counter's key, so
    // callers use the result and not their own argument.
    if (table == kTransfers)
        return kTransfers;
    if (table == kRepairs)
        return kRepairs;
    // The comparison is exact, letter case included, so an empty or differently spelled name ends
    // here before a statement is sent.
    throw db::DbError(QStringLiteral("Unknown movement table: %1").arg(table));
}

// The register's holder columns as they were when the window opened. Keys
// and codes are compared without the blanks around them, on both sides: a
// department stored "0301 " is the "0301" the browser shows.
const QString kHolderIs = QStringLiteral(
    "TRIM(PropNum) = ? AND TRIM(COALESCE(DeptID, '')) = ? AND TRIM(COALESCE(EmpID, '')) = ? "
    "AND TRIM(COALESCE(SectionID, '')) = ? AND TRIM(COALESCE(FAStat, '')) = ? AND COALESCE(isRepair, 0) = ?");

// A key without the blanks around it, an empty one bound as text: a null
// QString would bind as NULL and match nothing.
QString textOf(const QString& s)
{
    const QString t = s.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

// The order must follow the question marks of kHolderIs, which are filled by position. An empty
// department is bound as '' and so matches a register row holding NULL, blanks or an empty string.
QVariantList holderParams(const QString& propNum, const Holder& was)
{
    return { textOf(propNum), textOf(was.deptId), textOf(was.empId), textOf(was.sectionId), textOf(was.faStat),
             was.isRepair ? 1 : 0 };
}
} // namespace

QString nextSerial(db::Connection& c, const QString& table)
{
    db::Recordset rs = c.callProcedure(QStringLiteral("RidovAdedu..spFA_NextMovementSerial"), { knownTable(table) });
    // A procedure result without rows means numbering starts at "1".
    return rs.recordCount() > 0 ? rs.field("Serial").text() : QStringLiteral("1");
}

QString takeSerial(db::Connection& c, const QString& table)
{
    db::Recordset rs = c.callProcedure(QStringLiteral("RidovAdedu..spFA_TakeMovementSerial"), { knownTable(table) });
    return rs.field("Serial").text();
}

// Belongs at the start of the move's transaction, before the register row is read or changed. The
// counter row joins the plan when a new serial will be drawn; posting an existing request keeps
// its serial and needs just the asset's row. Both locks go into one plan, so they are requested
// together.
void lockForMove(db::Connection& c, const QString& table, const QString& propNum, bool newSerial)
{
    db::LockPlan plan;
    if (newSerial)
        plan.add(db::LockRank::Document, QStringLiteral("tbFAMovementSerial"), QStringLiteral("CounterID"), knownTable(table));
    plan.add(db::LockRank::Document, QStringLiteral("tbFAAssetManager"), QStringLiteral("PropNum"), textOf(propNum));
    db::takeLocks(c, plan);
}

QString firstTransDate(db::Connection& c, const QString& table, const QString& propNum, const QDate& fallback)
{
    // The first row is the one with the lowest Serial, which need not carry the earliest date.
    db::Recordset rs = c.query(QStringLiteral("SELECT TransferDate FROM %1 WHERE PropNum = ? ORDER BY Serial")
                                   .arg(knownTable(table)),
                               { propNum.trimmed() });
    QDate d = rs.recordCount() > 0 ? rs.field("TransferDate").value().toDate() : QDate();
    // Covers an asset without movements as well as a first row whose TransferDate is NULL, as in a
    // request not yet posted. If the fallback is invalid too, the result is an empty string.
    if (!d.isValid())
        d = fallback;
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

// Takes the snapshot that moveAsset and markUnderRepair later compare with the register. Values
// are kept as stored, blanks included, since holderParams trims them when they are compared.
// Should several register rows share the number, the lowest RecordNumber is read.
Holder readHolder(db::Connection& c, const QString& propNum)
{
    db::Recordset rs = c.query(QStringLiteral("SELECT DeptID, EmpID, SectionID, FAStat, isRepair FROM tbFAAssetManager "
                                              "WHERE TRIM(PropNum) = ? ORDER BY RecordNumber"),
                               { textOf(propNum) });
    Holder h;
    if (rs.recordCount() == 0)
        return h;
    h.found = true;
    h.deptId = rs.field("DeptID").text();
    h.empId = rs.field("EmpID").text();
    h.sectionId = rs.field("SectionID").text();
    h.faStat = rs.field("FAStat").text();
    // A NULL reads as false, in line with the COALESCE(isRepair, 0) of kHolderIs.
    h.isRepair = rs.field("isRepair").toBool();
    return h;
}

QString holderText(db::Connection& c, const QString& propNum)
{
    // The left joins keep the register row when its department or employee code has no entry in
    // the views; the code can then still be shown without a name.
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT a.DeptID AS DeptID, d.Description AS Dept, a.EmpID AS EmpID, e.EmpName AS EmpName "
        "FROM tbFAAssetManager a LEFT JOIN vw_department d ON d.Code = a.DeptID "
        "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID WHERE TRIM(a.PropNum) = ? ORDER BY a.RecordNumber"),
        { textOf(propNum) });
    if (rs.recordCount() == 0)
        return QStringLiteral("(no register row)");
    // Name "Accounting" with code "0301" gives "Accounting (0301)", a missing name gives "0301",
    // and a blank code gives "none" whatever the name. An asset held by that department without an
    // employee thus reads "Accounting (0301) / none".
    const auto part = [](const QString& name, const QString& code) {
        if (code.trimmed().isEmpty())
            return QStringLiteral("none");
        return name.trimmed().isEmpty() ? code.trimmed() : QStringLiteral("%1 (%2)").arg(name.trimmed(), code.trimmed());
    };
    return QStringLiteral("%1 / %2").arg(part(rs.field("Dept").text(), rs.field("DeptID").text()),
                                         part(rs.field("EmpName").text(), rs.field("EmpID").text()));
}

// Works as an optimistic check: the old holder is part of the WHERE clause. If the window opened
// with department 0301 and the asset has since gone to 0415, no row matches, nothing is written
// and the result is false. The caller must then abandon the transfer row too, or the two tables
// would disagree.
bool moveAsset(db::Connection& c, const QString& propNum, const Holder& was, const QString& deptTo,
               const QString& empTo, const QString& sectionTo)
{
    // The three new values come first because the SET marks precede those of kHolderIs in the
    // statement.
    QVariantList params{ deptTo, empTo, sectionTo };
    for (const QVariant& v : holderParams(propNum, was))
        params.append(v);
    return c.execute(QStringLiteral("UPDATE tbFAAssetManager SET DeptID = ?, EmpID = ?, SectionID = ?, "
                                    "RowVersion = COALESCE(RowVersion, 0) + 1 WHERE ") + kHolderIs,
                     params) > 0;
}

// Uses the same holder check as moveAsset, with the repair flag included. After a successful call
// with was.isRepair false, a second call with that same snapshot finds the flag at 1, matches
// nothing and returns false.
bool markUnderRepair(db::Connection& c, const QString& propNum, const Holder& was)
{
    return c.execute(QStringLiteral("UPDATE tbFAAssetManager SET isRepair = 1, RowVersion = COALESCE(RowVersion, 0) + 1 "
                                    "WHERE ") + kHolderIs,
                     holderParams(propNum, was)) > 0;
}

void insertTransfer(db::Connection& c, const TransferRow& r)
{
    // The serial is bound twice, as Serial and as the first MRNum; the save of a memorandum
    // receipt may later renumber MRNum, so Serial remains the key. The log-on date and user are
    // also bound twice, for the entry and for its posting.
    c.execute(QStringLiteral(
                  "INSERT INTO tbFAAssetTransfer (Serial, PropNum, DeptFrom, EmpFrom, DeptTo, EmpTo, MRNum, TransferDate, "
                  "Reason, Transdate, posted, UserID, PostedDate, PostedBy, SectionID, SectionFrom) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
              { r.serial, r.propNum, r.deptFrom, r.empFrom, r.deptTo, r.empTo, r.serial, r.transferDate, r.reason,
                r.logOnDate, r.userId, r.logOnDate, r.userId, r.sectionId, r.sectionFrom });
}

// Posts a request or edits a transfer already posted, and returns 0 when no row has this asset and
// serial. DeptFrom, EmpFrom and MRNum are left as they were.
int updateTransfer(db::Connection& c, const TransferRow& r)
{
    // SectionFrom is filled at the first posting and kept on later edits, when the asset may
    // already be in its new section. Its CASE must stay ahead of "posted = 1": an engine that
    // evaluates assignments from left to right, as MySQL does, would otherwise see the new flag
    // and skip the first fill.
    return c.execute(QStringLiteral("UPDATE tbFAAssetTransfer SET DeptTo = ?, EmpTo = ?, TransferDate = ?, Reason = ?, "
                                    "SectionFrom = CASE WHEN COALESCE(posted, 0) = 1 THEN SectionFrom ELSE ? END, "
                                    "posted = 1, Transdate = ?, PostedDate = ?, PostedBy = ?, SectionID = ? "
                                    "WHERE PropNum = ? AND Serial = ?"),
                     { r.deptTo, r.empTo, r.transferDate, r.reason, r.sectionFrom, r.logOnDate, r.logOnDate, r.userId,
                       r.sectionId, r.propNum, r.serial });
}

void insertRepair(db::Connection& c, const RepairRow& r)
{
    // A repair has no receiving employee, so EmpTo is a fixed empty string and takes no parameter.
    // As with transfers, the serial also fills MRNum.
    c.execute(QStringLiteral(
                  "INSERT INTO tbFAAssetRepair (Serial, PropNum, DeptFrom, EmpFrom, DeptTo, EmpTo, MRNum, TransferDate, "
                  "Reason, Transdate, UserID, RepairType, Posted, Remarks) "
                  "VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, 1, ?)"),
              { r.serial, r.propNum, r.deptFrom, r.empFrom, r.deptTo, r.serial, r.repairDate, r.reason, r.logOnDate,
                r.userId, r.repairType, r.remarks });
}

int updateRepair(db::Connection& c, const RepairRow& r)
{
    // Remarks is left out on purpose of the key data: insertRepairRequest stores the requester's
    // text there, and it survives the posting while Reason takes the text entered now.
    return c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET DeptTo = ?, TransferDate = ?, Reason = ?, Transdate = ?, "
                                    "Posted = 1, RepairType = ?, UserID = ? WHERE PropNum = ? AND Serial = ?"),
                     { r.deptTo, r.repairDate, r.reason, r.logOnDate, r.repairType, r.userId, r.propNum, r.serial });
}

bool transferSaved(db::Connection& c, const TransferRow& r)
{
    // Requires both halves of a transfer, the posted row and the register showing the new
    // department and employee. Columns and values are trimmed and NULL counts as empty, so a
    // reason saved as NULL still matches an empty one. The destination is bound twice, once for
    // each table.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetTransfer WHERE PropNum = ? AND Serial = ? AND COALESCE(posted, 0) = 1 "
                                   "AND TRIM(COALESCE(DeptTo, '')) = ? AND TRIM(COALESCE(EmpTo, '')) = ? "
                                   "AND TRIM(COALESCE(Reason, '')) = ? AND EXISTS (SELECT 1 FROM tbFAAssetManager WHERE "
                                   "TRIM(PropNum) = ? AND TRIM(COALESCE(DeptID, '')) = ? AND TRIM(COALESCE(EmpID, '')) = ?)"),
                    { r.propNum, r.serial, textOf(r.deptTo), textOf(r.empTo), textOf(r.reason),
                      textOf(r.propNum), textOf(r.deptTo), textOf(r.empTo) })
               .toInt() > 0;
}

bool repairSaved(db::Connection& c, const RepairRow& r)
{
    // The counterpart for repairs: the posted row must exist and the register must carry the
    // repair flag. The register's department is not compared, since markUnderRepair does not
    // change it.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetRepair WHERE PropNum = ? AND Serial = ? AND COALESCE(Posted, 0) = 1 "
                                   "AND TRIM(COALESCE(DeptTo, '')) = ? AND TRIM(COALESCE(Reason, '')) = ? AND TRIM(RepairType) = ? "
                                   "AND EXISTS (SELECT 1 FROM tbFAAssetManager WHERE TRIM(PropNum) = ? AND COALESCE(isRepair, 0) = 1)"),
                    { r.propNum, r.serial, textOf(r.deptTo), textOf(r.reason), r.repairType,
                      textOf(r.propNum) })
               .toInt() > 0;
}

int cancelTransfer(db::Connection& c, const QString& propNum, const QString& serial, const QString& userId)
{
    // A second cancellation matches nothing and returns 0, so the first user and time stay on
    // record. Just the transfer row is marked; the register still shows the holder the transfer
    // gave it.
    return c.execute(QStringLiteral("UPDATE tbFAAssetTransfer SET Cancelled = 1, CancelledBy = ?, CancelledDate = ? "
                                    "WHERE PropNum = ? AND Serial = ? AND COALESCE(posted, 0) = 1 "
                                    "AND COALESCE(Cancelled, 0) = 0"),
                     { userId, c.serverWallClock(), propNum, serial });
}

Cancellation transferCancellation(db::Connection& c, const QString& propNum, const QString& serial)
{
    db::Recordset rs = c.query(QStringLiteral("SELECT CancelledBy, CancelledDate FROM tbFAAssetTransfer "
                                              "WHERE PropNum = ? AND Serial = ? AND COALESCE(Cancelled, 0) = 1"),
                               { propNum, serial });
    Cancellation k;
    if (rs.recordCount() == 0)
        return k;
    k.cancelled = true;
    k.by = rs.field("CancelledBy").text();
    // Uses the twelve-hour clock, so 14:05 is shown as 02:05 PM; a NULL date gives an empty
    // string.
    k.when = rs.field("CancelledDate").value().toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    return k;
}

// Asks whether one asset would appear in the chosen request list, using the list's own filter.
// When an existing request is being replaced, its serial is excluded from the rows the filter
// tests, so that it does not count against its own replacement.
bool offeredForRequest(db::Connection& c, RequestList list, const QString& key, const QString& propNum,
                       const QString& replacing)
{
    const bool replaces = !replacing.trimmed().isEmpty();
    // The alias must be the one the filter gives its movement table, "t" for transfers and "r" for
    // repairs. Without a replacement the fragment is empty and adds no question mark.
    const auto notThis = [&](const char* alias) {
        return replaces ? QStringLiteral(" AND %1.Serial <> ?").arg(QLatin1String(alias)) : QString();
    };
    QString filter;
    QVariantList params{ propNum };
    switch (list) {
    case RequestList::TransferByUser:
        filter = movementfilters::transferByUser(notThis("t"));
        break;
    case RequestList::TransferByDept:
        filter = movementfilters::transferByDept(notThis("t"));
        break;
    case RequestList::RepairAll:
        filter = movementfilters::repairAll(c.dialect());
        break;
    case RequestList::RepairByUser:
        filter = movementfilters::repairByUser(c.dialect(), notThis("r"));
        break;
    }
    // Parameters are positional: asset, then key, then the replaced serial. RepairAll has neither
    // of the last two, so binding them would leave more values than marks.
    if (list != RequestList::RepairAll) {
        params.append(key.trimmed());
        if (replaces)
            params.append(replacing.trimmed());
    }
    // The inner join means an asset whose ItemID has no tbFAMaster row is not offered.
    return c.query(QStringLiteral("SELECT a.PropNum FROM tbFAAssetManager a JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                                  "WHERE a.PropNum = ? AND ") + filter,
                   params)
               .recordCount() > 0;
}

void insertTransferRequest(db::Connection& c, const RequestRow& r)
{
    // posted and the destination columns are not named, which is what makes the row a request;
    // later statements read a NULL flag as 0. DeptTo and EmpTo are filled when updateTransfer
    // posts it.
    c.execute(QStringLiteral("INSERT INTO tbFAAssetTransfer (Serial, PropNum, DeptFrom, EmpFrom, Reason, RequestedBy) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              { r.serial, r.propNum, textOf(r.deptFrom), textOf(r.empFrom), textOf(r.text), textOf(r.requestedBy) });
}

void insertRepairRequest(db::Connection& c, const RequestRow& r)
{
    // The request text goes to Remarks here, not to Reason as for transfers, and requestedBy is
    // not written.
    c.execute(QStringLiteral("INSERT INTO tbFAAssetRepair (Serial, PropNum, DeptFrom, EmpFrom, Remarks) "
                             "VALUES (?, ?, ?, ?, ?)"),
              { r.serial, r.propNum, textOf(r.deptFrom), textOf(r.empFrom), textOf(r.text) });
}

bool requestSaved(db::Connection& c, const QString& table, const RequestRow& r)
{
    const QString& t = knownTable(table);
    // The text column follows the table, matching the two request inserts. Comparing the text as
    // well tells this request from another row with the same serial and asset.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Serial = ? AND PropNum = ? AND TRIM(COALESCE(%2, '')) = ?")
                        .arg(t, t == kRepairs ? QStringLiteral("Remarks") : QStringLiteral("Reason")),
                    { r.serial, r.propNum, textOf(r.text) })
               .toInt() > 0;
}

int deleteRequest(db::Connection& c, const QString& table, const QString& serial)
{
    // A posted movement matches nothing and gives 0, so its history row stays.
    return c.execute(QStringLiteral("DELETE FROM %1 WHERE Serial = ? AND COALESCE(posted, 0) = 0").arg(knownTable(table)),
                     { serial });
}

// Keeps the request row and marks it, unlike deleteRequest. A result of 0 means the request was
// posted, already cancelled or does not exist. The stamp is midnight of the log-on date, whereas
// cancelTransfer records a time of day.
int cancelRequest(db::Connection& c, const QString& table, const QString& serial, const QString& userId,
                  const QDate& logOnDate)
{
    // (Both tables spell the flags alike; the engines compare names without case.)
    return c.execute(QStringLiteral("UPDATE %1 SET Cancelled = 1, CancelledBy = ?, CancelledDate = ? "
                                    "WHERE Serial = ? AND COALESCE(posted, 0) = 0 AND COALESCE(Cancelled, 0) = 0")
                         .arg(knownTable(table)),
                     { userId.trimmed(), QDateTime(logOnDate, QTime(0, 0)), serial });
}

db::Recordset openRequests(db::Connection& c, const QString& table, bool byUser, const QString& key)
{
    // The table is checked before a procedure is chosen; otherwise an unknown name would fall
    // through to the transfer procedures.
    const bool repair = knownTable(table) == kRepairs;
    const QString procedure = repair ? (byUser ? QStringLiteral("RidovAdedu..spFA_LoadRepairRequest_perUser")
                                               : QStringLiteral("RidovAdedu..spFA_LoadRepairRequest_perDept"))
                                     : (byUser ? QStringLiteral("RidovAdedu..spFA_LoadTransferRequest_perUser")
                                               : QStringLiteral("RidovAdedu..spFA_LoadTransferRequest_perDept"));
    // The key must suit byUser: a user for the perUser procedures, a department for the perDept
    // ones.
    return c.callProcedure(procedure, { key });
}

db::Recordset loadRequest(db::Connection& c, const QString& table, const QString& serial)
{
    // The same check applies here, so anything past it that is not the repair table is the
    // transfer table.
    return c.callProcedure(knownTable(table) == kRepairs ? QStringLiteral("RidovAdedu..spFA_Load_AssetRepair")
                                                         : QStringLiteral("RidovAdedu..spFA_Load_AssetTransfer"),
                           { serial.trimmed() });
}

db::Recordset transferHistory(db::Connection& c, const QString& propNum)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetTransferHistory"), { propNum.trimmed() });
}

db::Recordset repairHistory(db::Connection& c, const QString& propNum)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetRepairHistory"), { propNum.trimmed() });
}

} // namespace movements
