/*
 * Reads and rewrites the one settings row in tbFAAssigna. Saving does not update in place: it
 * takes the lock, reads the columns the window does not edit, deletes the table's content and
 * inserts one new row joined from both sources. That order matters, because the carried values
 * exist nowhere else once the old row is gone. Both functions work on the connection they are
 * given and leave commit and rollback to the caller.
 */
#include "shell/generalsettings_data.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/lockplan.h"
#include "db/recordset.h"

namespace generalsettings {

std::optional<Settings> load(db::Connection& c)
{
    const db::Recordset r = c.query(
        QStringLiteral("SELECT HospName, HospAddress, HospContact, ValidatingOfficer, PropCusID, ReceivingOfficer, "
                       "NotedByID, ReviewedByID, ApprovedByID FROM tbFAAssigna") + c.dialect().limit(1));
    // An empty table is told apart from a row of empty texts: the caller gets nullopt, not a blank
    // Settings.
    if (r.eof())
        return std::nullopt;
    return Settings{ r.text(QStringLiteral("HospName")),          r.text(QStringLiteral("HospAddress")),
                     r.text(QStringLiteral("HospContact")),       r.text(QStringLiteral("ValidatingOfficer")),
                     r.text(QStringLiteral("PropCusID")),         r.text(QStringLiteral("ReceivingOfficer")),
                     r.text(QStringLiteral("NotedByID")),         r.text(QStringLiteral("ReviewedByID")),
                     r.text(QStringLiteral("ApprovedByID")) };
}

void save(db::Connection& c, const Settings& s)
{
    // The lock row makes a second workstation's save wait for this one, so
    // that it reads the row this one leaves and the table ends with one row.
    db::takeLocks(c, db::LockPlan().saveLock(QStringLiteral("tbFAAssigna")));
    const db::Recordset r = c.query(
        QStringLiteral("SELECT IsShowPOApprovedBySelection, POPrefix, JOPrefix, AssetSeriesLength, "
                       "UseClientCodeAssetPrefix, PrefixSeparator, YearLength, RIVPrefix, CAPrefix, AssetTagSeparator, "
                       "ShowCountSheetByCategory, CheckedByID FROM tbFAAssigna") + c.dialect().limit(1));
    // Three cases follow from this flag: no row, a row with NULL in a column, and a row with a
    // value. For AssetSeriesLength they give 4, 0 and the stored number.
    const bool stored = !r.eof();
    // A carried column: NULL (or no row) as the window's default.
    auto carried = [&](const char* column, const QVariant& nullValue, const QVariant& noRow) -> QVariant {
        if (!stored)
            return noRow;
        const db::Field f = r.field(QLatin1String(column));
        return f.isNull() ? nullValue : f.value();
    };
    // Unlike carried, this keeps a stored NULL as NULL, and gives a null value when there is no
    // row.
    auto asStored = [&](const char* column) -> QVariant { return stored ? r.field(QLatin1String(column)).value() : QVariant(); };
    const QString none = QStringLiteral("");
    // The first save of a new installation: property numbers whose parts are
    // joined by "-", with a series of four digits ("10605030-2026-0001").
    const QVariant firstSeparator = QStringLiteral("-");
    const QVariant firstSeriesLength = 4;
    // The values are bound by position, so their order must follow the INSERT's column list below;
    // a new column needs its name, its placeholder and its value at the same place.
    const QVariantList values{
        s.hospName.trimmed(), s.hospAddress.trimmed(), s.hospContact.trimmed(), s.notedById.trimmed(),
        s.reviewedById.trimmed(), s.approvedById.trimmed(), s.propCusId.trimmed(), s.validatingOfficer.trimmed(),
        s.receivingOfficer.trimmed(),
        carried("IsShowPOApprovedBySelection", QStringLiteral("0"), QStringLiteral("0")),
        carried("POPrefix", none, none), carried("JOPrefix", none, none),
        carried("AssetSeriesLength", 0, firstSeriesLength), carried("UseClientCodeAssetPrefix", 0, 0),
        carried("PrefixSeparator", none, none), carried("YearLength", 2, 2), carried("RIVPrefix", none, none),
        asStored("CAPrefix"), stored ? r.field(QLatin1String("AssetTagSeparator")).value() : firstSeparator, asStored("ShowCountSheetByCategory"),
        asStored("CheckedByID"),
    };
    // Clears however many rows the table holds. If the INSERT then fails, only the caller's
    // rollback brings the old row back.
    c.execute(QStringLiteral("DELETE FROM tbFAAssigna"));
    c.execute(QStringLiteral("INSERT INTO tbFAAssigna (HospName, HospAddress, HospContact, NotedByID, ReviewedByID, "
                             "ApprovedByID, PropCusID, ValidatingOfficer, ReceivingOfficer, IsShowPOApprovedBySelection, "
                             "POPrefix, JOPrefix, AssetSeriesLength, UseClientCodeAssetPrefix, PrefixSeparator, YearLength, "
                             "RIVPrefix, CAPrefix, AssetTagSeparator, ShowCountSheetByCategory, CheckedByID) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
}

} // namespace generalsettings
