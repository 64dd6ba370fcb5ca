#pragma once
// Reads and saves of the user and system settings window: access codes and
// their classifications, each user's grants, the program switches, the
// property-number format, the account and document series, and where the
// installation keeps the reserved user ID and the administrator code. Every
// function runs on the given connection inside the caller's transaction.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

namespace settingsdata {

struct AccessType { QString id, description; };
struct Classification { int code = 0; QString name; };
// `on`: the switch as the program reads it (clsProgramSetting), a NULL status
// counting as on.
struct ProgramSwitch {
    QString id, name, code, status;
    bool on = false;
};
struct AccountSeries { QString id, name, propertyCount, salvage; };

// The offered access codes of a classification (every one for an empty code),
// by their order number, then by code.
QList<AccessType> accessTypes(db::Connection& c, const QString& classification);
QList<Classification> classifications(db::Connection& c);
// Numbers every access code 1, 2, 3, ... in the order the lists show them
// (the present order number, then the code), one statement per code; returns
// how many were numbered.
int renumberAccessTypes(db::Connection& c);
// The user's grants in a classification: access code to "1" or "0".
QList<QPair<QString, QString>> userAccess(db::Connection& c, const QString& userId, const QString& classification);
// Writes each code's grant for the user: updates the row there is, inserts one otherwise.
void saveUserAccess(db::Connection& c, const QString& userId, const QList<QPair<QString, bool>>& grants);

QList<ProgramSwitch> programSwitches(db::Connection& c);
void saveProgramSwitches(db::Connection& c, const QList<QPair<QString, bool>>& switches);
// The value of a program setting (settingCode; empty text is stored as '').
void saveProgramSettingValue(db::Connection& c, const QString& settingId, const QString& value);

// How property numbers read, kept with the general settings (tbFAAssigna):
// the text between the parts and the width of the zero-padded series.
// The most characters the separator's column takes.
int tagSeparatorLength();
struct PropertyNumberLook { QString separator, seriesLength; };
// nullopt while the general settings were never saved (no row).
std::optional<PropertyNumberLook> propertyNumberLook(db::Connection& c);
// Writes the separator and the series width under the general settings' lock
// row, so that a General Settings save on another workstation waits for this
// one and carries what it wrote; false when there is no row to write into.
bool savePropertyNumberLook(db::Connection& c, const QString& separator, int seriesLength);

// The active accounts with their property series and salvage value.
QList<AccountSeries> accountSeries(db::Connection& c);
// The stored property series of an account, read under the account row's
// lock (held until the transaction ends); nullopt when there is no such account.
std::optional<qint64> lockAccountSeries(db::Connection& c, const QString& account);
void saveAccountSeries(db::Connection& c, const QString& account, const std::optional<qint64>& propertyCount,
                       const std::optional<QString>& salvage);

// The four document series by name (REQUEST, ORDER, RECEIVE, JOBORDER).
QMap<QString, QString> documentSeries(db::Connection& c);
// The stored next number of a series under its row's lock; nullopt when there is no row.
std::optional<qint64> lockDocumentSeries(db::Connection& c, const QString& transName);
void saveDocumentSeries(db::Connection& c, const QString& transName, qint64 series);

// The System tab's plan, taken before it writes: the document series it
// changes (in the order named), the accounts it changes (in code order),
// and the general settings' lock row when it writes the property number's
// separator and width.
void lockForSave(db::Connection& c, const QStringList& series, const QStringList& accounts, bool propertyNumberLook);

// Saves changed document series (name, new next number) under their rows'
// locks: when any of them is below the number stored now, none is written and
// the result is false.
bool saveChangedDocumentSeries(db::Connection& c, const QList<QPair<QString, qint64>>& changes);
// Saves an account's changed property series and salvage value; a series
// below the one stored now is not written (false), the salvage value still is.
bool saveChangedAccountSeries(db::Connection& c, const QString& account, const std::optional<qint64>& propertyCount,
                              const std::optional<QString>& salvage);

// The active fields of the property number by position (0 to 5).
QMap<int, QString> propertyTagFormat(db::Connection& c);
// Takes every field out, then puts field codes[i] at position i (an empty code leaves the position empty).
void savePropertyTagFormat(db::Connection& c, const QStringList& codes);

// The installation's reserved user ID and administrator code.
struct SystemAccess {
    QString reservedUserId; // empty: not set
    QString codeHash;       // Argon2id; empty: not set
};
SystemAccess systemAccess(db::Connection& c);
// Stores the reserved user ID and the hash of the administrator code.
void setSystemAccess(db::Connection& c, const QString& reservedUserId, const QString& codeHash);

} // namespace settingsdata
