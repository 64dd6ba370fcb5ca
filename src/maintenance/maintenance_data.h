#pragma once
// Reads and writes of the maintenance schedules (tbfaAssetMaintenance) and
// the gate passes (tbFAGatePass, tbfagatepassdetail) for the maintenance and
// gate-pass windows. Each function runs in the caller's transaction, when
// one is open, and throws db::DbError on failure.
#include "db/recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

namespace maintenance {

// Status codes, alike for schedules and gate passes: '0' or '1' open (a NULL
// gate-pass status reads as '0'), '2' cancelled, '3' done or returned.
inline const QString kCancelled = QStringLiteral("2");
inline const QString kFinished = QStringLiteral("3");
inline bool isOpenStatus(const QString& s) { return s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("1"); }

// --- Maintenance schedules ---------------------------------------------------

// The list (spFA_LoadMaintenanceHeader): "1" open rows, "2" cancelled ones
// cancelled from `from` to `to`, "3" done ones scheduled in that range.
db::Recordset loadSchedules(db::Connection& c, const QString& mode, const QDate& from, const QDate& to);

// The open rows of a maintenance number, with their repetition.
db::Recordset openRowsOf(db::Connection& c, const QString& number);

// The number a new schedule proposes: the counter plus one (no lock).
std::int64_t proposeScheduleNumber(db::Connection& c);
// The number a new schedule takes, under the counter's lock until the
// caller's transaction ends; advanceScheduleNumber raises the counter.
std::int64_t takeScheduleNumber(db::Connection& c);
void advanceScheduleNumber(db::Connection& c);

struct Schedule {
    QString number;
    QDate date;
    QString remarks;
    QString sequence; // "M", "Y" or "O"
    QString numOfDays;
};
struct ScheduledAsset {
    QString propNum, itemCode, itemDesc, department, acqDate, rrNumber;
};
// One asset of a new schedule (spFA_SaveAssetMaintenance), or the new values
// on its open row (spFA_EditMaintenanceHeader).
void saveScheduledAsset(db::Connection& c, const Schedule& s, const ScheduledAsset& a, bool edit);
// Whether the schedule `s` stands as saved (a row of its number with its
// date and remarks): the look-up of a save whose COMMIT lost its answer.
bool scheduleSaved(db::Connection& c, const Schedule& s);

// The status of one asset's row of a number, read under the row's write
// lock; nullopt when there is no such row.
std::optional<QString> lockScheduleStatus(db::Connection& c, const QString& number, const QString& propNum);
// The same without the lock.
std::optional<QString> scheduleStatus(db::Connection& c, const QString& number, const QString& propNum);
// Post: the one asset's row done. Cancel: every row of the number cancelled
// on `day`, whatever its status.
void markAssetDone(db::Connection& c, const QString& number, const QString& propNum);
void cancelSchedule(db::Connection& c, const QString& number, const QDate& day);

// --- Gate passes -------------------------------------------------------------

// The list: "1" open passes; "2" cancelled and "3" returned ones requested
// from `from` to `to`, whole days, both ends included.
db::Recordset loadGatePasses(db::Connection& c, const QString& mode, const QDate& from, const QDate& to);

// The number a new gate pass takes, under the counter's lock until the
// caller's transaction ends; advanceGatePassNumber raises the counter.
std::int64_t takeGatePassNumber(db::Connection& c);
void advanceGatePassNumber(db::Connection& c);

struct GatePass {
    QString number, requisitionerId, departmentId, returnDepartmentId;
    QDate requestDate, returnDate;
    QString userId; // who saved it
};
struct GatePassLine {
    QString itemCode, quantity, remarks;
    // Assets only: the property and receiving-report numbers.
    std::optional<QString> propNum, rrNumber;
};
void saveGatePass(db::Connection& c, const GatePass& g);
void saveGatePassLine(db::Connection& c, const QString& number, const GatePassLine& l);
// A new gate pass in the caller's transaction: the number taken under the
// counter's lock, the header, the lines in order, the counter raised. The
// number is returned (the `number` of `g` is not read).
QString saveNewGatePass(db::Connection& c, GatePass g, const QList<GatePassLine>& lines);

// One row per line, in saved order (spFA_ReportGatePass).
db::Recordset reportGatePass(db::Connection& c, const QString& number);

// The status of a gate pass ('0' for NULL), read under the row's write lock;
// nullopt when there is no such gate pass.
std::optional<QString> lockGatePassStatus(db::Connection& c, const QString& number);
void setGatePassStatus(db::Connection& c, const QString& number, const QString& status);
// Whether the pass has the status: the look-up of a change whose COMMIT lost
// its answer.
bool gatePassInStatus(db::Connection& c, const QString& number, const QString& status);
// The edit of a pass: its return date, and the remarks of every line.
void updateGatePass(db::Connection& c, const QString& number, const QDate& returnDate, const QString& remarks);
// A pass that is not cancelled, by number: its stored number; nullopt when none.
std::optional<QString> findUncancelledGatePass(db::Connection& c, const QString& number);

} // namespace maintenance

namespace maintenance {

// --- The maintenance asset look-up ------------------------------------------

// The received master items (spFA_SearchMasterItem with four empty values).
db::Recordset searchMasterItems(db::Connection& c);
// The receiving details of an item's newest posted unit
// (spFA_LoadMasterDepartment with the item code and "ITEM").
db::Recordset itemUnitDetails(db::Connection& c, const QString& itemCode);

} // namespace maintenance
