/*
 * Turns the settings window's reads and saves into SQL on the connection it is given, and keeps no
 * state of its own between calls. Readers copy the rows into plain lists, maps or structs. Grants
 * and system access values are written by an update that falls back to an insert, while the other
 * saves only update rows that exist. Number series have a stricter path: lockForSave takes the row
 * locks together, then the saveChanged functions read the stored number under its lock and refuse
 * a lower one. The locks protect that comparison only while the caller's transaction stays open
 * through the write.
 */
#include "shell/settings_data.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/lockplan.h"
#include "db/recordset.h"
#include "server/schema.h"
#include "ui/vb.h"

namespace settingsdata {

QList<AccessType> accessTypes(db::Connection& c, const QString& classificationCode)
{
    // Bound as text: an empty code is '', never NULL.
    const QString classification = classificationCode.isNull() ? QStringLiteral("") : classificationCode;
    // The code is bound twice, once to match the classification and once for the test that lets an
    // empty code take them all. A NULL ACTIVE counts as active. wholeNumber makes the order
    // numeric, because Sequence is written as text and a text sort would put "10" before "2".
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT AccessID, Description FROM ACCESSTYPES "
                       "WHERE COALESCE(ACTIVE, '1') = '1' AND (formClassification = ? OR ? = '') "
                       "ORDER BY ") + c.dialect().wholeNumber(QStringLiteral("Sequence")) + QStringLiteral(", AccessID"),
        { classification, classification });
    QList<AccessType> out;
    for (db::Recordset r = rs; !r.eof(); r.moveNext())
        out << AccessType{ r.text(QStringLiteral("AccessID")), r.text(QStringLiteral("Description")) };
    return out;
}

int renumberAccessTypes(db::Connection& c)
{
    // All codes are collected before the first update, so the numbers being written can't disturb
    // the order being read. Inactive codes are included as well. For example, codes B and A both
    // at 5 and C at 9 become A 1, B 2 and C 3, the code deciding between equal numbers.
    QStringList ids;
    for (db::Recordset r = c.query(QStringLiteral("SELECT AccessID FROM ACCESSTYPES ORDER BY ")
                                   + c.dialect().wholeNumber(QStringLiteral("Sequence")) + QStringLiteral(", AccessID"));
         !r.eof(); r.moveNext())
        ids << r.text(QStringLiteral("AccessID"));
    int position = 0;
    for (const QString& id : ids)
        c.execute(QStringLiteral("UPDATE ACCESSTYPES SET Sequence = ? WHERE AccessID = ?"),
                  { QString::number(++position), id });
    return position;
}

QList<Classification> classifications(db::Connection& c)
{
    // The cast makes both the code and the sort numeric, so 2 comes before 10. No row is left out
    // because of its STATUS.
    db::Recordset r = c.query(QStringLiteral(
        "SELECT CAST(formid AS INTEGER) AS CODE, FormName AS NAME, STATUS FROM ridovadedu..tbFAFormTypes ORDER BY CODE"));
    QList<Classification> out;
    for (; !r.eof(); r.moveNext())
        out << Classification{ r.field(QStringLiteral("CODE")).toInt(), r.text(QStringLiteral("NAME")) };
    return out;
}

QList<QPair<QString, QString>> userAccess(db::Connection& c, const QString& userId, const QString& classification)
{
    // The procedure takes the user first, then the classification. Its rows are passed on in the
    // order it returns them, with CanAccess kept as text.
    db::Recordset r = c.callProcedure(QStringLiteral("spFA_Load_UserAccess"), { userId, classification });
    QList<QPair<QString, QString>> out;
    for (; !r.eof(); r.moveNext())
        out << qMakePair(r.text(QStringLiteral("AccessID")), r.text(QStringLiteral("CanAccess")));
    return out;
}

void saveUserAccess(db::Connection& c, const QString& userId, const QList<QPair<QString, bool>>& grants)
{
    // An update count of 0 is taken to mean that the user has no row for this code, so one is
    // inserted. A refusal is stored too: a code with false and no row yet gets a new row with '0'.
    // The count must include rows whose value stays the same, or saving twice would insert a
    // second row.
    for (const auto& g : grants) {
        const QString can = g.second ? QStringLiteral("1") : QStringLiteral("0");
        if (c.execute(QStringLiteral("UPDATE ridovadedu..access SET CanAccess = ? WHERE UserID = ? AND AccessID = ?"),
                      { can, userId, g.first }) == 0)
            c.execute(QStringLiteral("INSERT INTO ridovadedu..access (UserID, AccessID, CanAccess) VALUES (?, ?, ?)"),
                      { userId, g.first, can });
    }
}

QList<ProgramSwitch> programSwitches(db::Connection& c)
{
    db::Recordset r = c.query(QStringLiteral(
        "SELECT SETTINGSTATUS, settingid, SETTINGCODE, SETTINGNAME FROM tbprogramsetting ORDER BY Sequence, settingid"));
    QList<ProgramSwitch> out;
    for (; !r.eof(); r.moveNext()) {
        ProgramSwitch s{ r.text(QStringLiteral("settingid")), r.text(QStringLiteral("SETTINGNAME")),
                         r.text(QStringLiteral("SETTINGCODE")), r.text(QStringLiteral("SETTINGSTATUS")) };
        // The flag is worked out apart from the status text, which is kept as read. NULL gives on,
        // a value CBool converts gives its result, and one it throws on gives off, so a single odd
        // row doesn't stop the whole list from loading.
        const db::Field status = r.field(QStringLiteral("SETTINGSTATUS"));
        try {
            s.on = status.isNull() || vb::CBool(status.value());
        } catch (const std::exception&) {
            s.on = false; // no flag at all
        }
        out << s;
    }
    return out;
}

void saveProgramSwitches(db::Connection& c, const QList<QPair<QString, bool>>& switches)
{
    // Each pair holds the setting's ID and its new state. There is no insert here, so an ID
    // without a row changes nothing.
    for (const auto& s : switches)
        c.execute(QStringLiteral("UPDATE tbProgramSetting SET settingStatus = ? WHERE settingID = ?"),
                  { s.second ? QStringLiteral("1") : QStringLiteral("0"), s.first });
}

void saveProgramSettingValue(db::Connection& c, const QString& settingId, const QString& value)
{
    // Only settingCode changes; the on or off state in settingStatus is left to
    // saveProgramSwitches.
    c.execute(QStringLiteral("UPDATE tbProgramSetting SET settingCode = ? WHERE settingID = ?"),
              { value.isNull() ? QStringLiteral("") : value, settingId });
}

// The limit is asked of the schema instead of being repeated here as a number, so it follows the
// column's definition.
int tagSeparatorLength() { return server::textLimit(QStringLiteral("tbFAAssigna"), QStringLiteral("AssetTagSeparator")); }

std::optional<PropertyNumberLook> propertyNumberLook(db::Connection& c)
{
    // One row is enough because the settings are treated as a single row: savePropertyNumberLook
    // updates the table without a WHERE.
    const db::Recordset r = c.query(QStringLiteral("SELECT AssetTagSeparator, AssetSeriesLength FROM tbFAAssigna")
                                    + c.dialect().limit(1));
    if (r.eof())
        return std::nullopt;
    return PropertyNumberLook{ r.text(QStringLiteral("AssetTagSeparator")), r.text(QStringLiteral("AssetSeriesLength")) };
}

bool savePropertyNumberLook(db::Connection& c, const QString& separator, int seriesLength)
{
    // The lock must come before the update, so that a save using the same lock row can't run in
    // between. The result is true when at least one row was updated.
    db::takeLocks(c, db::LockPlan().saveLock(QStringLiteral("tbFAAssigna")));
    return c.execute(QStringLiteral("UPDATE tbFAAssigna SET AssetTagSeparator = ?, AssetSeriesLength = ?"),
                     { separator.isNull() ? QStringLiteral("") : separator, seriesLength })
        > 0;
}

QList<AccountSeries> accountSeries(db::Connection& c)
{
    // A NULL Active counts as inactive here, unlike in accessTypes, where NULL counts as active.
    db::Recordset r = c.query(QStringLiteral(
        "SELECT categoryid, category, SalVal, PropertyCount FROM RIDOVADEDU..TBFACATEGORY "
        "WHERE COALESCE(Active, 0) = 1 ORDER BY categoryid"));
    QList<AccountSeries> out;
    for (; !r.eof(); r.moveNext()) {
        // A NULL salvage value becomes a null string, so it stays distinct from a stored zero.
        // Other values go through the currency type to give plain decimal text.
        const db::Field salvage = r.field(QStringLiteral("SalVal"));
        out << AccountSeries{ r.text(QStringLiteral("categoryid")), r.text(QStringLiteral("category")),
                              r.text(QStringLiteral("PropertyCount")),
                              salvage.isNull() ? QString() : salvage.toCurrency().toPlainString() };
    }
    return out;
}

std::optional<qint64> lockAccountSeries(db::Connection& c, const QString& account)
{
    // A lock count of 0 means there was no account row to lock. The number is read only after the
    // lock is held; read earlier, it could be out of date by the time the caller compares or
    // writes it.
    if (db::takeLocks(c, db::LockPlan().account(account)) == 0)
        return std::nullopt;
    const db::Recordset r = c.query(QStringLiteral("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = ?"), { account });
    return r.eof() ? std::nullopt : std::optional<qint64>(r.field(QStringLiteral("PropertyCount")).toLongLong(0));
}

void saveAccountSeries(db::Connection& c, const QString& account, const std::optional<qint64>& propertyCount,
                       const std::optional<QString>& salvage)
{
    // The two values are independent: an absent one leaves its column alone, and with both absent
    // no statement runs. Writing either one also makes the account active. Nothing is compared
    // here, so a caller that must not lower the series goes through saveChangedAccountSeries.
    if (propertyCount)
        c.execute(QStringLiteral("UPDATE tbfacategory SET PropertyCount = ?, Active = 1 WHERE categoryid = ?"),
                  { *propertyCount, account });
    if (salvage)
        c.execute(QStringLiteral("UPDATE tbfacategory SET salval = ?, Active = 1 WHERE categoryid = ?"),
                  { *salvage, account });
}

QMap<QString, QString> documentSeries(db::Connection& c)
{
    // The map is sorted by name, not by row order, and if a name occurred twice the later row
    // would replace the earlier.
    db::Recordset r = c.query(QStringLiteral("SELECT TransName, series FROM RIDOVADEDU..tbFALastTransNum"));
    QMap<QString, QString> out;
    for (; !r.eof(); r.moveNext())
        out.insert(r.text(QStringLiteral("TransName")), r.text(QStringLiteral("series")));
    return out;
}

std::optional<qint64> lockDocumentSeries(db::Connection& c, const QString& transName)
{
    // Works like lockAccountSeries, but on the series row: lock first, then read, with nullopt
    // when there is nothing to lock.
    if (db::takeLocks(c, db::LockPlan().documentSeries(transName)) == 0)
        return std::nullopt;
    const db::Recordset r = c.query(QStringLiteral("SELECT series FROM tbFALastTransNum WHERE TransName = ?"), { transName });
    return r.eof() ? std::nullopt : std::optional<qint64>(r.field(QStringLiteral("series")).toLongLong(0));
}

void saveDocumentSeries(db::Connection& c, const QString& transName, qint64 series)
{
    // Writes the number without comparing it; saveChangedDocumentSeries makes that check before it
    // calls this.
    c.execute(QStringLiteral("UPDATE tbFALastTransNum SET series = ? WHERE TransName = ?"), { series, transName });
}

void lockForSave(db::Connection& c, const QStringList& series, const QStringList& accounts, bool propertyNumberLook)
{
    // All the rows go into one plan and are locked by one call, before anything is written. The
    // lock calls made later by the saveChanged functions then ask for rows this transaction
    // already holds, instead of gathering locks one by one between writes.
    db::LockPlan plan;
    for (const QString& name : series)
        plan.documentSeries(name);
    for (const QString& account : accounts)
        plan.account(account);
    if (propertyNumberLook)
        plan.saveLock(QStringLiteral("tbFAAssigna"));
    db::takeLocks(c, plan);
}

bool saveChangedDocumentSeries(db::Connection& c, const QList<QPair<QString, qint64>>& changes)
{
    // The first loop only locks and compares; the second writes. With REQUEST going from 100 to
    // 120 and ORDER from 45 to 40, REQUEST passes, ORDER fails, and REQUEST is still unwritten
    // when false is returned. Merging the loops would leave it changed. An equal number is
    // accepted.
    for (const auto& ch : changes) {
        const std::optional<qint64> stored = lockDocumentSeries(c, ch.first);
        if (stored && ch.second < *stored)
            return false;
    }
    for (const auto& ch : changes)
        saveDocumentSeries(c, ch.first, ch.second);
    return true;
}

bool saveChangedAccountSeries(db::Connection& c, const QString& account, const std::optional<qint64>& propertyCount,
                              const std::optional<QString>& salvage)
{
    std::optional<qint64> count = propertyCount;
    bool accepted = true;
    // The stored series is locked and read only when a new one is given. With 50 stored, a new
    // count of 40 is dropped and the result is false, yet the call below still writes the salvage
    // value. A count of 50 or more is kept.
    if (count) {
        const std::optional<qint64> stored = lockAccountSeries(c, account);
        if (stored && *count < *stored) {
            count.reset();
            accepted = false;
        }
    }
    saveAccountSeries(c, account, count, salvage);
    return accepted;
}

QMap<int, QString> propertyTagFormat(db::Connection& c)
{
    db::Recordset r = c.query(QStringLiteral("SELECT ID, SEQUENCE FROM RIDOVADEDU..TBFABUILDPROPTAG "
                                             "WHERE COALESCE(ACTIVE, '0') = '1' ORDER BY ")
                              + c.dialect().wholeNumber(QStringLiteral("SEQUENCE")));
    QMap<int, QString> out;
    for (; !r.eof(); r.moveNext()) {
        // SEQUENCE is text, so a row whose value isn't a whole number after trimming is skipped
        // rather than placed at 0. If two active rows share a position, the one read later wins.
        bool ok = false;
        const int position = r.text(QStringLiteral("SEQUENCE")).trimmed().toInt(&ok);
        if (ok)
            out.insert(position, r.text(QStringLiteral("ID")));
    }
    return out;
}

void savePropertyTagFormat(db::Connection& c, const QStringList& codes)
{
    // Clearing every row first removes fields that are no longer in the list. The loop then uses
    // the list index as the position, blanks included: codes A, blank, C put A at 0 and C at 2,
    // and propertyTagFormat reads back that same gap. A code listed twice ends at its later
    // position, since both updates hit the same row.
    c.execute(QStringLiteral("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0'"));
    for (int i = 0; i < codes.size(); ++i)
        if (!codes[i].trimmed().isEmpty())
            c.execute(QStringLiteral("UPDATE TBFABUILDPROPTAG SET SEQUENCE = ?, active = '1' WHERE ID = ?"),
                      { QString::number(i), codes[i].trimmed() });
}

SystemAccess systemAccess(db::Connection& c)
{
    db::Recordset r = c.query(QStringLiteral("SELECT SettingID, SettingValue FROM tbFASystemAccess"));
    SystemAccess out;
    // Rows with other IDs are ignored, and a value whose row is missing stays an empty string.
    for (; !r.eof(); r.moveNext()) {
        const QString id = r.text(QStringLiteral("SettingID"));
        if (id == QLatin1String("RESERVEDUSERID"))
            out.reservedUserId = r.text(QStringLiteral("SettingValue"));
        else if (id == QLatin1String("ADMINCODEHASH"))
            out.codeHash = r.text(QStringLiteral("SettingValue"));
    }
    return out;
}

void setSystemAccess(db::Connection& c, const QString& reservedUserId, const QString& codeHash)
{
    // Both rows are written on each call, so a caller changing one value must pass the present
    // value of the other, or it is overwritten. The hash is stored as given; computing it is the
    // caller's part.
    const QPair<QString, QString> rows[] = { { QStringLiteral("RESERVEDUSERID"), reservedUserId },
                                             { QStringLiteral("ADMINCODEHASH"), codeHash } };
    for (const auto& row : rows)
        if (c.execute(QStringLiteral("UPDATE tbFASystemAccess SET SettingValue = ? WHERE SettingID = ?"),
                      { row.second, row.first }) == 0)
            c.execute(QStringLiteral("INSERT INTO tbFASystemAccess (SettingID, SettingValue) VALUES (?, ?)"),
                      { row.first, row.second });
}

} // namespace settingsdata
