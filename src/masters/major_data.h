#pragma once
// Major categories (tbFAMajorCategory) and their links to account codes
// (tbFAAccountMajorCategory): the lists, checks and saves of the
// major-category window. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QString>
#include <optional>

namespace masters {

struct MajorCategory {
    QString code, name, account, fk;
    bool active = true;
};

struct AccountLink {
    QString accountCode, majorCode, fk, refDef;
    bool active = true;
};

// spFA_SearchBuildAccountMajorCategory mode "7": the categories with their accounts.
db::Recordset majorList(db::Connection& c, const QString& filter);
// The account links: mode "6" with the two filters, or "4" for all.
db::Recordset linkList(db::Connection& c, const QString& mode, const QString& account, const QString& major);

// The code Add proposes: the highest code plus one, five digits. Inside a
// transaction it holds the numbering lock.
QString nextMajorCode(db::Connection& c);
// Holds the numbering lock of the major categories until the transaction ends.
void lockMajorCodes(db::Connection& c);
// A category whose code is this code in its stored form: "7" is taken when
// "00007" is stored (the same whole number), a code that is not a whole
// number when stored exactly so.
bool majorCodeTaken(db::Connection& c, const QString& code);
// The code as a stored category writes it ("1" gives "00001"), when there is one.
std::optional<QString> storedMajorCode(db::Connection& c, const QString& code);
// A category whose code is this whole number ("1" finds "00001"), compared in
// 64 bits; a text that is not a whole number is compared exactly.
bool majorCodeExists(db::Connection& c, const QString& code);
// Stores the code in its five-digit form ("7" as "00007").
void insertMajor(db::Connection& c, const MajorCategory& m);
// Updates the category stored under m.code as it is stored (blanks around
// aside); the code itself, the key its items, account links and register rows
// name, is never changed. Rows written.
int updateMajor(db::Connection& c, const MajorCategory& m);

// A link of the account and the major code, the code compared in its stored
// form ("1" finds a link kept as "00001", and the other way round).
bool linkExists(db::Connection& c, const QString& account, const QString& major);
void insertLink(db::Connection& c, const AccountLink& l);
// Updates the link of the pair it was loaded with; rows written.
int updateLink(db::Connection& c, const QString& oldAccount, const QString& oldMajor, const AccountLink& l);

// A text that reads as a whole number written with at least `digits` digits
// ("1" to "00001" for five, "00001" to "01" for two); any other text as it is.
QString digitsForm(const QString& text, int digits);
// The whole number a code holds, for codes of up to 18 digits.
std::optional<qint64> codeNumber(const QString& text);

} // namespace masters
