// The depreciation members of the asset manager: the account details they
// read and one period's figure of a register asset. The arithmetic is the
// program's one calculator (server/depreciation_schedule.h); this adds the
// look-ups of the asset and its account, and the messages.
#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "server/depreciation_schedule.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <stdexcept>

// The details stay in the m_acct members, which GetDepreciation reads straight after this call. A
// failure becomes a plain false, and the members may then still hold an earlier account's details,
// so test the result before using them.
bool clsAssetManager::GetAcctDetails(const QString& accountCode)
{
    try {
        if (!gConn)
            return false;
        const db::Recordset rs = gConn->query(
            QStringLiteral("SELECT DepRMode, Life, Salval, NonDepreciable FROM tbFACategory WHERE CategoryID = ?"),
            { accountCode.trimmed() });
        // An account without a row is no failure: it gets scheme SL, a life of 5 and a salvage
        // value of 1, and the call answers true.
        if (rs.eof()) {
            m_acctDepMode = QStringLiteral("SL");
            m_acctLife = QStringLiteral("5");
            m_acctSalvage = QStringLiteral("1");
            m_acctNonDepreciable = false;
            return true;
        }
        m_acctDepMode = rs.field("DepRMode").text();
        // A NULL life becomes "0", unlike the "5" of a missing row; a NULL salvage value becomes
        // "1", as for a missing row.
        m_acctLife = rs.field("Life").isNull() ? QStringLiteral("0") : rs.field("Life").text();
        m_acctSalvage = rs.field("Salval").isNull() ? QStringLiteral("1") : rs.field("Salval").text();
        m_acctNonDepreciable = rs.field("NonDepreciable").toLongLong() == 1;
        return true;
    } catch (...) {
        return false;
    }
}

db::Currency clsAssetManager::GetDepreciation(const QString& recordNumber, const QString& mode, db::Currency baseAmount,
                                              const QVariant&, db::Currency cost, const QString& accountCode)
{
    try {
        if (!GetAcctDetails(accountCode)) {
            ui::MsgBox(QStringLiteral("Error Getting Account Code Details for Computation"), ui::vbCritical);
            return {};
        }
        if (m_acctNonDepreciable)
            return {};
        // Stays empty unless the register row has a monthly figure above 0, which tells
        // unitFigures whether there is a stored month to build on.
        std::optional<db::Currency> stored;
        if (IsExistDeprn(recordNumber)) {
            // SearchDeprn also leaves the unrounded figure in Depreciation; only this copy is
            // rounded, so 123.456 counts as 123.46 here.
            stored = db::Currency::fromDouble(SearchDeprn(recordNumber)).rounded(2);
            // A mode other than the year's or the month's keeps the stored figure.
            if (mode != QLatin1String("A") && mode != QLatin1String("M"))
                return *stored;
        }
        // The scheme comes from the account of the record's own item, while life and salvage value
        // come from the accountCode passed in.
        const depreciation::Terms terms{ SearchDepScheme(recordNumber).trimmed(), m_acctLife, m_acctSalvage, false };
        const depreciation::Figures f = depreciation::unitFigures(terms, cost, baseAmount, stored);
        if (mode == QLatin1String("A"))
            return f.annual;
        if (mode == QLatin1String("M"))
            return f.monthly;
        // Reached only by a mode other than "A" or "M" when no monthly figure is stored.
        return {};
    } catch (const depreciation::SalvageError& e) {
        ui::MsgBox(QStringLiteral("The depreciation of account %1 ").arg(accountCode.trimmed()) + ui::failureText(e),
                   ui::vbCritical);
        return {};
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return {};
    }
}
