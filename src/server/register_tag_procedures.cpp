// Server procedures that carry a property tag's barcode text: the tag sheet
// of a period and the asset of a scanned tag. The barcode text has one
// definition (server/barcode_text.h), so these procedures agree with every
// tag the program prints. The client name is read from the hospital's own
// record, as start-up reads it.
#include "db/connection.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "server/barcode_text.h"

#include <QDate>

namespace {

QString clientName(db::Connection& c)
{
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT ClientName FROM PATIENT_DATA..tbHospitalInfo") + c.dialect().limit(1));
    return rs.eof() ? QString() : rs.text(QStringLiteral("ClientName")).trimmed();
}

// The barcode text of one register row; empty where the client's text needs
// a date the row does not have.
QString barcodeOf(const QString& client, const db::Recordset& r)
{
    return PropertyBarcodeTextOf(client, r.text(QStringLiteral("PropNum")), r.field(QStringLiteral("DateAcquired")).toDate(),
                                 r.text(QStringLiteral("DeptID")));
}

// spFA_Load_PropertyTags (start date, end date): the posted, uncancelled,
// numbered assets acquired in the period (both days included), by property
// number, each with its item and its tag's barcode text.
db::Recordset loadPropertyTags(db::Connection& c, const db::ProcArgs& a)
{
    const QDate from = db::Field(QString(), a.value(0)).toDate();
    const QDate to = db::Field(QString(), a.value(1)).toDate();
    const QStringList columns{ QStringLiteral("PropNum"), QStringLiteral("Item"), QStringLiteral("BarcodeText"),
                               QStringLiteral("DateAcquired"), QStringLiteral("DeptID") };
    if (!from.isValid() || !to.isValid())
        return db::Recordset::fromRows(columns, {});
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT a.PropNum AS PropNum, COALESCE(m.Item, a.RequestedItem) AS Item, a.DateAcquired AS DateAcquired, "
                       "a.DeptID AS DeptID FROM tbFAAssetManager a LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                       "WHERE a.Posted = 1 AND (a.Cancelled IS NULL OR a.Cancelled = 0) "
                       "AND a.PropNum IS NOT NULL AND TRIM(a.PropNum) <> '' "
                       "AND a.DateAcquired >= ? AND a.DateAcquired < ? ORDER BY a.PropNum"),
        { from, to.addDays(1) });
    const QString client = clientName(c);
    QVector<QVariantList> rows;
    for (db::Recordset r = rs; !r.eof(); r.moveNext())
        rows << QVariantList{ r.value(QStringLiteral("PropNum")), r.value(QStringLiteral("Item")), barcodeOf(client, r),
                              r.value(QStringLiteral("DateAcquired")), r.value(QStringLiteral("DeptID")) };
    return db::Recordset::fromRows(columns, std::move(rows));
}

const QString kDetails = QStringLiteral(
    "SELECT a.PropNum AS propNum, COALESCE(m.Item, a.RequestedItem) AS item, mj.Major AS Major, "
    "COALESCE(m.Specification, '') AS PropDesc, "
    "CASE WHEN COALESCE(ac.NonDepreciable, 0) <> 0 THEN 'NON-DEPRECIABLE' ELSE 'STRAIGHT LINE, MONTHLY' END AS depMode, "
    "a.Life AS Life, a.DateAcquired AS DateAcquired, a.UnitCost AS UnitCost, d.PDept AS PDept, "
    "sc.Department AS Section, e.EmpName AS Employee, h.IVDate AS IVDate, a.IVNum AS IVNum, "
    "s.SupplierName AS supplierName, s.Address1 AS Address1, a.DeptID AS DeptID "
    "FROM tbFAAssetManager a "
    "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
    "LEFT JOIN tbFACategory ac ON ac.CategoryID = COALESCE(NULLIF(TRIM(m.AcctCode), ''), a.accountcode) "
    "LEFT JOIN tbFAMajorCategory mj ON mj.MajorCode = COALESCE(NULLIF(TRIM(m.MajorCode), ''), a.MajorCategory) "
    "LEFT JOIN tbFAParentDepartment d ON d.PDeptID = a.DeptID "
    "LEFT JOIN tbFADepartment sc ON sc.DeptID = a.SectionID "
    "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID "
    "LEFT JOIN tbFACAHeader h ON h.CANum = a.CANum AND COALESCE(h.transType, '') <> 'RET' "
    "LEFT JOIN tbFASupplier s ON s.SupplierID = a.SupplierID "
    "WHERE (a.Cancelled IS NULL OR a.Cancelled = 0) AND ");

// spFA_Load_AssetDetails (text): the asset whose property number is the
// text (trimmed, in any case), else the one whose tag's barcode text it is.
db::Recordset loadAssetDetails(db::Connection& c, const db::ProcArgs& a)
{
    const QString text = a.trimmed(0);
    if (text.isEmpty())
        return c.query(kDetails + QStringLiteral("1 = 0"));
    db::Recordset rs = c.query(kDetails + QStringLiteral("UPPER(TRIM(a.PropNum)) = UPPER(?) ORDER BY a.Posted DESC, a.RecordNumber"),
                               { text });
    if (!rs.eof())
        return rs;
    const QString client = clientName(c);
    if (client.isEmpty() || !text.startsWith(client, Qt::CaseInsensitive))
        return rs;
    // The candidates carry the number's last characters; each is compared by
    // its own barcode text.
    const QString rest = text.mid(client.size());
    const QString tail = client.compare(QLatin1String("WQS"), Qt::CaseInsensitive) == 0 ? rest.left(5) : rest;
    const db::Recordset candidates = c.query(
        kDetails + QStringLiteral("(%1 OR LENGTH(TRIM(a.PropNum)) < 5) ORDER BY a.Posted DESC, a.RecordNumber")
                       .arg(c.dialect().likeCI(QStringLiteral("a.PropNum"))),
        { db::Dialect::likePattern(tail, true, false) });
    QVector<QVariantList> rows;
    for (db::Recordset r = candidates; !r.eof(); r.moveNext()) {
        const QString code = PropertyBarcodeTextOf(client, r.text(QStringLiteral("propNum")),
                                                   r.field(QStringLiteral("DateAcquired")).toDate(),
                                                   r.text(QStringLiteral("DeptID")));
        if (code.isEmpty())
            continue;
        if (code.compare(text, Qt::CaseInsensitive) == 0) {
            rows << candidates.rows().at(r.absolutePosition() - 1);
            break;
        }
    }
    return db::Recordset::fromRows(candidates.columns(), std::move(rows));
}

db::ProcedureRegistrar r1(QStringLiteral("spFA_Load_PropertyTags"), loadPropertyTags);
db::ProcedureRegistrar r2(QStringLiteral("spFA_Load_AssetDetails"), loadAssetDetails);

} // namespace
