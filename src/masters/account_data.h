#pragma once
#include "ui/numbers.h"
// Account codes (tbFACategory): the list, the checks and the saves of the
// account-code window. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QString>
#include <optional>

namespace masters {

struct Account {
    QString code, name, life, salvage, note;
    QString series; // the tag series (PropertyCount); empty on an update: unchanged
    bool active = true;
    bool nonDepreciable = false;
};

// spFA_SearchBuildAccount: AccountCode, Account, Life, DepRMode, Active,
// salval, PropertyCount, note, NonDepreciable.
db::Recordset accountList(db::Connection& c, const QString& text);
bool accountExists(db::Connection& c, const QString& code);
// The account's stored tag series; inside a transaction it first waits for a
// workstation taking a property number of the account and holds the row.
// None when the account has no row.
std::optional<qint64> storedAccountSeries(db::Connection& c, const QString& code);
void insertAccount(db::Connection& c, const Account& a);
// Rows written: 0 when the account is gone.
int updateAccount(db::Connection& c, const Account& a);

// What an account's life box takes: years, 0 or more, with up to four
// decimals, few enough that its months count in 16 bits (2,730 years).
ui::NumberRule lifeRule();
// The account's stored depreciation scheme (DepRMode), empty for a new
// account or none stored (both the straight line).
QString accountScheme(db::Connection& c, const QString& code);
// What an account's salvage box takes under `scheme`: the straight line
// (empty or "SL") a fraction of the cost, 0 <= f < 1, up to four decimals;
// the declining schemes an amount (ui::fractionRule).
ui::NumberRule salvageRule(const QString& scheme);
// A stored number as the user typed it: no trailing zeros after the point.
QString plainNumber(const db::Field& f);
// The account's stored salvage as its window shows it: as typed, but empty
// for the straight line's old default 1, which means none, so that a save
// stores none without the user clearing the box.
QString shownSalvage(const db::Field& salvage, const QString& scheme);

} // namespace masters
