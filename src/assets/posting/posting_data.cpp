#include "assets/posting/posting_data.h"

#include "assets/posting/register_data.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "server/document_version.h"
#include "server/received_lines.h"
#include "ui/failure.h"
#include "ui/vb.h"

namespace posting {

namespace {

// A number typed into a field ("12,500.00" is 12500), kept to `decimals`
// places, halves to even; NULL when empty.
QVariant numberOrNull(const QString& text, const char* what, int decimals = db::Currency::Decimals)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    try {
        return db::Currency::parse(t, decimals).toVariant();
    } catch (const std::exception&) {
        throw db::DbError(QStringLiteral("%1 \"%2\" is not a number.").arg(QLatin1String(what), t));
    }
}

} // namespace

QVariant maskedDate(const QString& text)
{
    if (text.contains(QLatin1Char('_')) || text.trimmed().isEmpty())
        return {};
    const QDate d = vb::MdyDate(text);
    return d.isValid() ? QVariant(d) : QVariant();
}

namespace {
const QString& postingsRaise()
{
    static const QString sql = QStringLiteral("UPDATE tbFAPostingKey SET Postings = Postings + 1 WHERE KeyID = 1");
    return sql;
}
} // namespace

void lockPostings(db::Connection& c)
{
    c.execute(postingsRaise());
}

void insertManualAsset(db::Connection& c, AssetEntry& e)
{
    e.recordNumber = QString::number(takeRecordNumber(c));
    c.execute(QStringLiteral("INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, RIVNum, ItemID, Quantity, "
                             "Cancelled, Posted, WarrantyStart, WarrantyEnd, SupplierID, IVNum, DateAcquired) "
                             "VALUES (?, ?, ?, ?, ?, 1, 0, 0, ?, ?, ?, ?, ?)"),
              { e.recordNumber, e.caNum.trimmed(), e.poNum.trimmed(), e.rivNum.trimmed(), e.itemId.trimmed(),
                maskedDate(e.warrantyStart), maskedDate(e.warrantyEnd), e.supplierId.trimmed(), e.invoice.trimmed(),
                maskedDate(e.dateAcquired) });
}

bool masterDepartmentExists(db::Connection& c, const QString& caNum, const QString& deptId, const QString& itemCode)
{
    return c.scalar(QStringLiteral("SELECT KeyNum FROM tbFAMasterDepartment WHERE CANum = ? "
                                   "AND COALESCE(DepartmentID, '') = ? AND Itemcode = ?") +
                        c.dialect().limit(1),
                    { caNum, deptId, itemCode })
        .isValid();
}

namespace {

QVector<int> saveRecord(db::Connection& c, const AssetEntry& e, bool postedBy, QVector<db::BatchStatement> before = {});
void raiseMasterQuantities(db::Connection& c, const AssetEntry& e, db::Recordset lines, bool postedBy, bool save);

} // namespace

void updateMasterQuantities(db::Connection& c, const AssetEntry& e)
{
    raiseMasterQuantities(c, e, c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadCADetail"), { e.caNum.trimmed() }),
                          false, false);
}

namespace {

// The master counts of the unit's item and line (`lines`: the receiving
// report's lines as spFA_LoadCADetail reads them); with `save`, the
// register row's rewrite is sent with the counts (it needs none of their
// answers) and the rows the counts lack are made after it.
void raiseMasterQuantities(db::Connection& c, const AssetEntry& e, db::Recordset lines, bool postedBy, bool save)
{
    const QString item = e.itemId.trimmed();
    // The unit's line is the report's first line of its item.
    bool found = false;
    for (; !lines.eof(); lines.moveNext()) {
        if (lines.field(QStringLiteral("ItemID")).text().trimmed() == item) {
            found = true;
            break;
        }
    }
    const QString uom = found ? lines.field(QStringLiteral("UomID")).text() : QString();
    const QString caNum = found ? lines.field(QStringLiteral("CANum")).text() : QString();
    const QString dept = found ? lines.field(QStringLiteral("DepartmentID")).text() : QString();
    // The count rises where the item has its row, and in the first row of
    // the report, department and item; both go to the server together.
    QVector<db::BatchStatement> raise{ { QStringLiteral("UPDATE tbFAMaster SET Quantity = COALESCE(Quantity, 0) + 1 WHERE ItemCode = ?"),
                                         { item } } };
    if (found)
        raise.push_back({ QStringLiteral("UPDATE tbFAMasterDepartment SET Quantity = COALESCE(Quantity, 0) + 1 WHERE KeyNum = "
                                         "(SELECT MIN(KeyNum) FROM tbFAMasterDepartment WHERE CANum = ? "
                                         "AND COALESCE(DepartmentID, '') = ? AND Itemcode = ?)"),
                          { caNum, dept, item } });
    const QVector<int> raised = save ? saveRecord(c, e, postedBy, raise) : c.executeBatch(raise);
    // An item without its row gets it.
    if (raised[0] == 0)
        c.callProcedure(QStringLiteral("RidovAdedu..spFA_SaveIntoMaster"),
                        { item, e.itemName.trimmed(), uom, QStringLiteral("1"), e.employeeCode });
    // The first unit of the report, department and item makes its row.
    if (!found || raised[1] > 0)
        return;
    const db::Recordset seq = c.callProcedure(QStringLiteral("RidovAdedu..spFA_IncrementSequence"), { QStringLiteral("4") });
    const QString keyNum = QStringLiteral("%1").arg(e.transDate.year(), 4, 10, QChar('0')) + seq.field(QStringLiteral("Sequence")).text();
    c.callProcedure(QStringLiteral("RidovAdedu..spFA_SaveIntoMasterDepartment"),
                    { keyNum, lines.field(QStringLiteral("PONum")).value(), lines.field(QStringLiteral("RIVNum")).value(),
                      caNum, item, dept, lines.field(QStringLiteral("Quantity")).value(),
                      lines.field(QStringLiteral("UnitCost")).value(), lines.field(QStringLiteral("DateReceived")).value(),
                      e.employeeCode, lines.field(QStringLiteral("Specification")).value(),
                      lines.field(QStringLiteral("WarrantyBDate")).value(),
                      lines.field(QStringLiteral("WarrantyEDate")).value() });
}

} // namespace

namespace {

QString alreadyPostedText(const QString& record, const QString& postedBy, const QString& propertyNumber)
{
    return QStringLiteral("This item (record number %1) was already posted by %2 with property number %3. "
                          "Nothing was saved.")
        .arg(record, postedBy.trimmed().isEmpty() ? QStringLiteral("another workstation") : postedBy.trimmed(),
             propertyNumber.trimmed());
}

} // namespace

namespace {

// Whether the register keeps who posted each unit: a database whose upgrade
// waits for its property numbers to be mended has no PostedBy yet, and
// posting goes on without it. Read once per connection (again after a
// change of the schema).
bool registerHasPostedBy(db::Connection& c)
{
    return c.schemaFact(QStringLiteral("tbFAAssetManager.PostedBy"), [](db::Connection& conn) {
                return conn.query(QStringLiteral("SELECT * FROM tbFAAssetManager WHERE 1 = 0")).hasField(QStringLiteral("PostedBy"));
            })
        .toBool();
}

QString postedByColumn(bool postedBy)
{
    return postedBy ? QStringLiteral("PostedBy") : QStringLiteral("NULL AS PostedBy");
}

// The pending unit's row lock, its state read back with it: a posting that
// committed first is seen.
db::BatchStatement pendingLock(const QString& recordNumber, bool postedBy)
{
    return { QStringLiteral("UPDATE tbFAAssetManager SET Posted = Posted WHERE RecordNumber = ? "
                            "RETURNING COALESCE(Posted, 0) AS Posted, %1, PropNum")
                 .arg(postedByColumn(postedBy)),
             { recordNumber.trimmed() } };
}

// What the pending lock read: nothing when the unit is still pending; a
// unit gone from the register or posted already is refused.
void refuseUnlessPending(db::Connection& c, const db::Recordset& rs, const QString& recordNumber, const QString& caNum)
{
    const QString key = recordNumber.trimmed();
    if (rs.isEmpty()) {
        const QString report = caNum.trimmed();
        if (!report.isEmpty() &&
            c.query(QStringLiteral("SELECT CANum FROM tbFACAHeader WHERE CANum = ? AND CAStatus = '3' "
                                   "AND COALESCE(transType, '') <> 'RET'"),
                    { report })
                .eof())
            throw db::DbError(QStringLiteral("Receiving report %1 was unposted on another workstation since this list was "
                                             "loaded: the unit with record number %2 is no longer in the register. "
                                             "Nothing was saved.")
                                  .arg(report, key));
        throw db::DbError(QStringLiteral("The register has no asset with record number %1.").arg(key));
    }
    if (rs.field(QStringLiteral("Posted")).toLongLong() != 0)
        throw AlreadyPosted(alreadyPostedText(key, rs.field(QStringLiteral("PostedBy")).text(),
                                              rs.field(QStringLiteral("PropNum")).text()));
}

} // namespace

void checkStillPending(db::Connection& c, const QString& recordNumber, const QString& caNum)
{
    const db::BatchStatement lock = pendingLock(recordNumber, registerHasPostedBy(c));
    refuseUnlessPending(c, c.returning(lock.sql, lock.params), recordNumber, caNum);
}

void saveAssetRecord(db::Connection& c, const AssetEntry& e)
{
    saveRecord(c, e, registerHasPostedBy(c));
}

namespace {

// Rewrites the register row, sent after `before` (writes whose counts the
// caller reads: returned in their order) in one round trip.
QVector<int> saveRecord(db::Connection& c, const AssetEntry& e, bool postedBy, QVector<db::BatchStatement> before)
{
    const QString key = e.recordNumber.trimmed();
    const bool post = e.mode == QLatin1String("POST");
    const QVariant cost = numberOrNull(e.unitCost, "Unit cost", 2); // the register's "0.00" form
    const QVariant monthly = e.nonDepreciable ? QVariant(db::Currency().toVariant()) : numberOrNull(e.monthly, "Monthly depreciation");
    const QVariant fullDate = e.nonDepreciable ? QVariant() : maskedDate(e.dateFullDepre);
    // The values of the SET list, then the posting user where the register
    // keeps it, then the row's key and its posted state.
    auto withPostedBy = [&](QVariantList values) {
        if (postedBy)
            values << e.employeeCode.trimmed();
        values << key << (post ? 0 : 1);
        return values;
    };
    before.push_back({
        QStringLiteral("UPDATE tbFAAssetManager SET ItemID = ?, Posted = 1, TransDate = ?, DeptID = ?, SectionID = ?, "
                       "Location = ?, EmpID = ?, DateAcquired = ?, Remarks = ?, accountcode = ?, MajorCategory = ?, "
                       "WarrantyStart = ?, WarrantyEnd = ?, UnitCost = ?, PropSerial = ?, SupplierID = ?, IVNum = ?, "
                       "Life = ?, DepreMonthly = ?, DateFullDepre = ?, SalvageValue = ?, CANum = ?, PONum = ?, "
                       "IsRetired = ?, RetirementDate = ?, RetiredAmount = ?, FAStat = '0', PropNum = ?%1 "
                       "WHERE RecordNumber = ? AND COALESCE(Posted, 0) = ?")
            .arg(postedBy ? QStringLiteral(", PostedBy = CASE WHEN COALESCE(Posted, 0) = 0 THEN ? ELSE PostedBy END")
                          : QString()),
        withPostedBy({ e.itemId.trimmed(), e.transDate,
          e.deptId.trimmed(), e.section.trimmed(), e.location.trimmed(), e.empId.trimmed(), maskedDate(e.dateAcquired),
          e.remarks.trimmed(), e.accountId.trimmed(), e.majorId.trimmed(), maskedDate(e.warrantyStart),
          maskedDate(e.warrantyEnd), cost, e.serial, e.supplierId, e.invoice, numberOrNull(e.life, "Life"), monthly,
          fullDate, numberOrNull(e.salvage, "Salvage value"), e.caNum, e.poNum, e.retired ? 1 : 0,
          maskedDate(e.retiredDate), numberOrNull(e.retiredAmount, "Retired amount"), e.propertyNumber.trimmed() }) });
    QVector<int> counts = c.executeBatch(before);
    const int n = counts.takeLast();
    if (n == 1)
        return counts;
    const db::Recordset rs = c.query(QStringLiteral("SELECT COALESCE(Posted, 0) AS Posted, %1, PropNum FROM tbFAAssetManager "
                                                    "WHERE RecordNumber = ?")
                                         .arg(postedByColumn(postedBy)),
                                     { key });
    if (rs.eof())
        throw db::DbError(QStringLiteral("The register has no asset with record number %1.").arg(key));
    if (post)
        throw AlreadyPosted(alreadyPostedText(key, rs.field(QStringLiteral("PostedBy")).text(), rs.field(QStringLiteral("PropNum")).text()));
    throw db::DbError(QStringLiteral("The asset with record number %1 is not posted: it can only be posted, not edited.").arg(key));
}

} // namespace

bool postingSaved(db::Connection& c, const QString& recordNumber, const QString& propertyNumber)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE RecordNumber = ? AND COALESCE(Posted, 0) = 1 "
                                   "AND TRIM(PropNum) = ?"),
                    { recordNumber.trimmed(), propertyNumber.trimmed() })
               .toInt() > 0;
}

void addToDepreciationLogs(db::Connection& c, const QString& recordNumber)
{
    c.callProcedure(QStringLiteral("RidovAdedu..spFA_AddAssetToDepreciationLogs"), { recordNumber.trimmed() });
}

namespace {

int takePostLocks(db::Connection& c, const AssetEntry& e, const QVector<db::BatchStatement>& then = {},
                  QVector<db::BatchAnswer>* answers = nullptr)
{
    const bool post = e.mode == QLatin1String("POST");
    db::LockPlan plan;
    // The document: the posting key, then the unit's register row (a manual
    // unit has none yet: it takes a record number).
    if (post)
        plan.add(db::LockRank::Document, QStringLiteral("tbFAPostingKey"), QStringLiteral("KeyID"), 1);
    if (!post || !e.manual)
        plan.add(db::LockRank::Document, QStringLiteral("tbFAAssetManager"), QStringLiteral("RecordNumber"), e.recordNumber.trimmed());
    if (post) {
        if (e.manual)
            plan.recordCounter();
        // The account a property number is drawn from again.
        plan.account(e.accountId);
        // The master counts: the master department's line counter, the item.
        plan.lineCounter().item(e.itemId);
    }
    return db::takeLocks(c, plan, then, answers);
}

} // namespace

void lockForPost(db::Connection& c, const AssetEntry& e)
{
    takePostLocks(c, e);
}

void postAsset(db::Connection& c, AssetEntry& e, const std::function<void()>& afterInsert,
               const std::function<void()>& beforeSchedule)
{
    const bool post = e.mode == QLatin1String("POST");
    // Whether the register keeps its poster, read once per connection.
    const bool postedBy = registerHasPostedBy(c);
    const QString own = post && e.manual ? QString() : e.recordNumber;
    db::Recordset lines;
    if (post) {
        // The posting's first round trip: its locks, the posting key, and
        // the reads its checks need (none needs another's answer), run by
        // the server in this order under the locks: the pending unit's
        // state, the property-number test, the receiving report's lines.
        QVector<db::BatchStatement> then{ { postingsRaise(), {} } };
        if (!e.manual)
            then << pendingLock(e.recordNumber, postedBy);
        const bool testNumber = !e.propertyNumber.trimmed().isEmpty();
        if (testNumber)
            then << propertyNumberTest(c, e.propertyNumber, own);
        then << server::receivedLinesQuery(e.caNum);
        QVector<db::BatchAnswer> answers;
        takePostLocks(c, e, then, &answers);
        int at = 1;
        if (!e.manual)
            refuseUnlessPending(c, answers[at++].rows, e.recordNumber, e.caNum);
        if (testNumber && !answers[at++].rows.isEmpty()) {
            // A proposal is only a proposal: drawn again under this
            // transaction's locks, it is the number the unit gets.
            const QString again = e.redrawPropertyNumber ? e.redrawPropertyNumber().trimmed() : QString();
            if (again.isEmpty() || propertyNumberTaken(c, again, own))
                throw DuplicatePropertyNumber(e.propertyNumber.trimmed());
            e.redrawnFrom = e.propertyNumber.trimmed();
            e.propertyNumber = again;
        }
        lines = answers[at].rows;
    } else {
        takePostLocks(c, e);
    }
    // An edit of a posted unit is saved only over the version it loaded.
    if (e.mode == QLatin1String("EDIT"))
        docversion::claim(c, docversion::kRegisterRow, e.recordNumber, e.version);
    // An administrator's new number for a posted asset: no other asset may
    // carry it (a number given twice is mended this way).
    if (e.mode == QLatin1String("EDIT") && !e.renumberedFrom.trimmed().isEmpty()
        && e.renumberedFrom.trimmed() != e.propertyNumber.trimmed()) {
        if (e.propertyNumber.trimmed().isEmpty() || propertyNumberTaken(c, e.propertyNumber, e.recordNumber))
            throw DuplicatePropertyNumber(e.propertyNumber.trimmed());
    }
    if (post && e.manual) {
        try {
            insertManualAsset(c, e);
        } catch (const std::exception& failure) {
            throw ManualInsertFailed(ui::failureText(failure));
        }
        if (afterInsert)
            afterInsert();
    }
    // The master counts rise with the register row's rewrite, in one round
    // trip; an edit only rewrites the row.
    if (post)
        raiseMasterQuantities(c, e, lines, postedBy, true);
    else if (e.mode != QLatin1String("EDIT"))
        raiseMasterQuantities(c, e, c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadCADetail"), { e.caNum.trimmed() }),
                              postedBy, true);
    else
        saveRecord(c, e, postedBy);
    if (beforeSchedule)
        beforeSchedule();
    if (post)
        addToDepreciationLogs(c, e.recordNumber);
}

QString propertySeriesOverride(db::Connection& c, const QString& recordNumber, bool yearlySeries)
{
    if (!yearlySeries)
        return recordNumber;
    const db::Recordset rs = c.query(QStringLiteral("SELECT PropertySeries, RecordNumber FROM tbFAAssetManager "
                                                    "WHERE RecordNumber = ?"),
                                     { recordNumber });
    if (rs.eof())
        return {};
    const QString series = rs.field(QStringLiteral("PropertySeries")).text().trimmed();
    bool ok = false;
    const qint64 value = series.toLongLong(&ok);
    if (series.isEmpty() || (ok && value == 0))
        return rs.field(QStringLiteral("RecordNumber")).text();
    return series;
}

} // namespace posting
