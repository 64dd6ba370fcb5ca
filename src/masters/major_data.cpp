/*
 * Lists, numbers, checks and saves major categories and their account links, with the comparison
 * of codes at its centre. codeNumber decides whether a code is a whole number, and codeCondition
 * builds the SQL test the lookups share, so "7" finds "00007". The two updates compare the trimmed
 * text instead, so a typed code has to be brought to its stored form first, which storedMajorCode
 * supplies.
 */
#include "masters/major_data.h"

#include "masters/codes.h"

namespace masters {

namespace {
const QString kMajorTable = QStringLiteral("tbFAMajorCategory");
}

db::Recordset majorList(db::Connection& c, const QString& filter)
{
    return c.callProcedure(QStringLiteral("spFA_SearchBuildAccountMajorCategory"), { QStringLiteral("7"), QString(), filter });
}

db::Recordset linkList(db::Connection& c, const QString& mode, const QString& account, const QString& major)
{
    return c.callProcedure(QStringLiteral("spFA_SearchBuildAccountMajorCategory"), { mode, account, major });
}

QString nextMajorCode(db::Connection& c) { return nextCode(c, kMajorTable, QStringLiteral("MajorCode"), 5); }

void lockMajorCodes(db::Connection& c) { lockCodes(c, kMajorTable); }


std::optional<qint64> codeNumber(const QString& text)
{
    const QString t = text.trimmed();
    // The largest qint64 has 19 digits, so a text of at most 18 digits converts without overflow.
    // Longer codes count as text.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    // Signs, decimal points and digits of other scripts are refused, so "-1" and "1.0" are
    // compared as text.
    for (QChar ch : t)
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return std::nullopt;
    return t.toLongLong();
}

namespace {
// The condition on MajorCode for a code given by the user, and its value.
QString codeCondition(db::Connection& c, const QString& code, QVariant& value)
{
    // For "7" the column is read as a whole number and compared with 7, which matches "7" and
    // "00007" alike; for "A7" the column is compared with that text. The caller must bind `value`
    // to the one placeholder in the returned condition.
    if (const auto n = codeNumber(code)) {
        value = *n;
        return c.dialect().wholeNumber(QStringLiteral("MajorCode")) + QStringLiteral(" = ?");
    }
    value = code.trimmed();
    return QStringLiteral("MajorCode = ?");
}
} // namespace

bool majorCodeTaken(db::Connection& c, const QString& code) { return storedMajorCode(c, code).has_value(); }

std::optional<QString> storedMajorCode(db::Connection& c, const QString& code)
{
    QVariant v;
    const QString where = codeCondition(c, code, v);
    // When several stored codes are the same number, such as "00007" and "7", the sort order
    // settles which one is returned.
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT MajorCode FROM tbFAMajorCategory WHERE ") + where + QStringLiteral(" ORDER BY MajorCode"), { v });
    if (rs.eof())
        return std::nullopt;
    return rs.field(QStringLiteral("MajorCode")).text().trimmed();
}

bool majorCodeExists(db::Connection& c, const QString& code)
{
    QVariant v;
    const QString where = codeCondition(c, code, v);
    return c.query(QStringLiteral("SELECT MajorCode FROM tbFAMajorCategory WHERE ") + where, { v }).recordCount() > 0;
}

void insertMajor(db::Connection& c, const MajorCategory& m)
{
    c.execute(QStringLiteral("INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES (?, ?, ?, ?)"),
              { digitsForm(m.code.trimmed(), 5), m.name.trimmed(), m.active ? 1 : 0, m.account.trimmed() });
}

int updateMajor(db::Connection& c, const MajorCategory& m)
{
    return c.execute(QStringLiteral("UPDATE tbFAMajorCategory SET Major = ?, FK = ?, Account = ?, Active = ? "
                                    "WHERE TRIM(MajorCode) = ?"),
                     { m.name, m.fk.trimmed(), m.account.trimmed(), m.active ? 1 : 0, m.code.trimmed() });
}

bool linkExists(db::Connection& c, const QString& account, const QString& major)
{
    // The major code in its stored form: "1" and "00001" are one category.
    QVariant v;
    const QString majorCondition = codeCondition(c, major, v);
    return c.query(QStringLiteral("SELECT AccountCode FROM tbFAAccountMajorCategory WHERE TRIM(AccountCode) = ? AND ")
                       + majorCondition,
                   { account.trimmed(), v })
               .recordCount()
        > 0;
}

void insertLink(db::Connection& c, const AccountLink& l)
{
    // The major code is written as given, not brought to five digits as insertMajor does, so the
    // caller chooses its form.
    c.execute(QStringLiteral("INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) "
                             "VALUES (?, ?, ?, ?, ?)"),
              { l.fk, l.refDef, l.accountCode.trimmed(), l.majorCode.trimmed(), l.active ? 1 : 0 });
}

int updateLink(db::Connection& c, const QString& oldAccount, const QString& oldMajor, const AccountLink& l)
{
    // The old pair finds the row because the account and the major code may both be changed by
    // this same statement.
    return c.execute(QStringLiteral("UPDATE tbFAAccountMajorCategory SET AccountCode = ?, MajorCode = ?, Active = ?, "
                                    "RefDef = ?, FK = ? WHERE TRIM(AccountCode) = ? AND TRIM(MajorCode) = ?"),
                     { l.accountCode.trimmed(), l.majorCode.trimmed(), l.active ? 1 : 0, l.refDef, l.fk,
                       oldAccount.trimmed(), oldMajor.trimmed() });
}

QString digitsForm(const QString& text, int digits)
{
    const auto n = codeNumber(text);
    if (!n)
        return text;
    // The number is written afresh, so surplus zeros go too: "0000012" becomes "00012" for five
    // digits.
    return zeroFilled(*n, digits);
}

} // namespace masters
