#pragma once
// The save behind "Post to Asset Manager": the register row of a unit, its
// item-master and master-department counts and its place in the server's
// depreciation schedule. Every function runs on the caller's connection, in
// the caller's one transaction, with every value bound.
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace posting {

// The entry fields of one unit as the save stores them (texts as typed;
// the function trims where the register wants trimmed values).
struct AssetEntry {
    QString mode;             // "POST", "EDIT", ...
    bool manual = false;      // a unit typed in by hand (mode "POST" only)
    bool nonDepreciable = false;
    // The row to save: the unit's record number in mode "POST" (filled by the
    // manual insert), the window's RecordNumber in every other mode.
    QString recordNumber;
    QString itemId, itemName, deptId, section, location, empId, remarks, accountId, majorId;
    QString unitCost, serial, supplierId, invoice, life, monthly, dateFullDepre, salvage;
    QString caNum, poNum, rivNum, propertyNumber;
    bool retired = false;
    QString retiredDate, retiredAmount;
    QString dateAcquired, warrantyStart, warrantyEnd; // "mm/dd/yyyy", with "_" where unfilled
    QString employeeCode;     // the user who saves
    QDate transDate;          // the log-on server date
    qint64 version = 0;       // mode "EDIT": the register row's version as loaded (docversion)
    // Mode "POST": draws the property number again, in the saving
    // transaction, when the one proposed before the save was taken meanwhile;
    // empty for a number typed by hand, which is refused then.
    std::function<QString()> redrawPropertyNumber;
    QString redrawnFrom;      // set by postAsset: the proposed number that was taken, when it drew another
    // Mode "EDIT" by an administrator: the property number the asset had
    // when it was loaded (empty: the number is not for changing).
    QString renumberedFrom;
};

// Another register row carries the property number: nothing was kept.
class DuplicatePropertyNumber : public std::runtime_error {
public:
    explicit DuplicatePropertyNumber(const QString& number)
        : std::runtime_error(number.toStdString()), propertyNumber(number) {}
    QString propertyNumber;
};

// The unit was posted by another workstation since it was loaded: nothing
// was kept. `message` names who posted it and the property number it got.
class AlreadyPosted : public std::runtime_error {
public:
    explicit AlreadyPosted(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// The manual unit's register row could not be inserted (its message).
class ManualInsertFailed : public std::runtime_error {
public:
    explicit ManualInsertFailed(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// A "mm/dd/yyyy" text as a date; NULL while the mask holds a "_" or the text
// is no date.
QVariant maskedDate(const QString& text);

// Takes the posting key: two workstations posting run one after the other
// from here to their commit, so the duplicate test, the master-department
// row and the register update of one posting see every earlier posting.
void lockPostings(db::Connection& c);

// The whole save of one unit (the window's confirmation, checks and messages
// aside). Mode "POST" first takes the posting key, reads the unit's state
// again under it and refuses a unit already posted (AlreadyPosted), then
// tests the property number again (DuplicatePropertyNumber); a manual unit gets its register
// row and record number (written back into `e.recordNumber`) and then
// `afterInsert` runs (the account's series step); outside mode "EDIT" the
// master counts rise; the register row is rewritten; mode "POST" adds the
// unit to the depreciation schedule. A proposed property number that another
// workstation took meanwhile is drawn again (`redrawPropertyNumber`), the
// number taken kept in `redrawnFrom`. `beforeSchedule` runs after the
// register row is written and before the schedule, which takes the
// depreciation run's row last in the lock order (the window's attachments).
void postAsset(db::Connection& c, AssetEntry& e, const std::function<void()>& afterInsert = {},
               const std::function<void()>& beforeSchedule = {});
// postAsset's lock plan, taken first: the posting key and the unit's
// register row, the record-number counter and the account of a manual
// unit, the line counter and the item whose counts rise.
void lockForPost(db::Connection& c, const AssetEntry& e);

// The parts of postAsset, for the window's named members.
void insertManualAsset(db::Connection& c, AssetEntry& e);
void updateMasterQuantities(db::Connection& c, const AssetEntry& e);
bool masterDepartmentExists(db::Connection& c, const QString& caNum, const QString& deptId, const QString& itemCode);
// Rewrites the register row: in mode "POST" only a unit still pending (the
// row is posted and stamped with the poster), in every other mode only a
// posted one; a row in another state is AlreadyPosted or an error.
void saveAssetRecord(db::Connection& c, const AssetEntry& e);
// Mode "POST": locks the pending unit's row and refuses it when it is posted
// already (AlreadyPosted, naming the poster and its property number).
// A unit whose receiving report (`caNum`) was unposted meanwhile is gone
// from the register: the message says so.
void checkStillPending(db::Connection& c, const QString& recordNumber, const QString& caNum = {});
void addToDepreciationLogs(db::Connection& c, const QString& recordNumber);
// Whether the unit of `recordNumber` stands posted with `propertyNumber`:
// what a posting whose commit lost its connection asks of the database.
bool postingSaved(db::Connection& c, const QString& recordNumber, const QString& propertyNumber);

// The series override of property-number generation: with yearly series,
// the stored series of the register row (its record number when the series
// is empty or 0; empty without a row); otherwise the record number as typed.
QString propertySeriesOverride(db::Connection& c, const QString& recordNumber, bool yearlySeries);

} // namespace posting
