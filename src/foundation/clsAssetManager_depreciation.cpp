// The depreciation calculator: one period's depreciation of a register asset
// by the scheme of its account, and the account details it uses.
//
// "SL" straight line: (cost - salvage) / life, the salvage field read as a
// fraction of the cost (1, the default, meaning none). "DB" declining
// balance: rate = 1 - (salvage / cost) ^ (1 / life) applied to the base
// amount, the salvage an amount in whole currency units. "DD" double
// declining balance: twice the straight-line rate, 2 / life, applied to the
// base amount, never taking the book value below the salvage amount. The
// base amount is the book value at the start of the year; a month is a
// twelfth of its year.
#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <cmath>
#include <stdexcept>

namespace {

db::Currency amount(const QString& text)
{
    if (!vb::IsNumeric(text))
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return db::Currency::parse(QString::number(vb::CDbl(text), 'f', 4));
}

void divisionByZero() { throw vb::VbError(11, QStringLiteral("Division by zero")); }

} // namespace

bool clsAssetManager::GetAcctDetails(const QString& accountCode)
{
    try {
        if (!gConn)
            return false;
        const db::Recordset rs = gConn->query(
            QStringLiteral("SELECT DepRMode, Life, Salval FROM tbFACategory WHERE CategoryID = ?"), { accountCode.trimmed() });
        if (rs.eof()) {
            m_acctDepMode = QStringLiteral("SL");
            m_acctLife = QStringLiteral("5");
            m_acctSalvage = QStringLiteral("1");
            return true;
        }
        m_acctDepMode = rs.field("DepRMode").text();
        m_acctLife = rs.field("Life").isNull() ? QStringLiteral("0") : rs.field("Life").text();
        m_acctSalvage = rs.field("Salval").isNull() ? QStringLiteral("1") : rs.field("Salval").text();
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
        // A figure already stored with the asset stands, whatever the mode.
        if (IsExistDeprn(recordNumber))
            return db::Currency::fromDouble(SearchDeprn(recordNumber)).rounded(2);

        const QString scheme = SearchDepScheme(recordNumber).trimmed();
        db::Currency annual, monthly;
        if (scheme == QLatin1String("SL")) {
            const db::Currency salvageField = amount(m_acctSalvage);
            const db::Currency life = amount(m_acctLife);
            db::Currency salvage = salvageField * cost;
            if (salvage == cost)
                salvage = {}; // the default 1: no salvage
            if (life == db::Currency())
                divisionByZero();
            annual = (cost - salvage) / life;
            monthly = (cost - salvage) / (life * 12);
            // A salvage field above 1 (an amount, as the declining schemes
            // read it) makes the salvage larger than the cost.
            if (annual < db::Currency())
                throw std::runtime_error(
                    QStringLiteral("The depreciation of account %1 cannot be computed: its salvage value %2 is read as a "
                                   "fraction of the cost by the straight-line scheme and gives a negative depreciation. "
                                   "Please correct the account's salvage value.")
                        .arg(accountCode.trimmed(), m_acctSalvage)
                        .toStdString());
        } else if (scheme == QLatin1String("DB") || scheme == QLatin1String("DD")) {
            const std::int32_t salvage = vb::CLng(m_acctSalvage);
            const std::int16_t life = vb::CInt(m_acctLife);
            const std::int32_t wholeCost = vb::CLng(cost.toDouble());
            if (life == 0 || (scheme == QLatin1String("DB") && wholeCost == 0))
                divisionByZero();
            if (scheme == QLatin1String("DB")) {
                const double rate = 1.0 - std::pow(double(salvage) / double(wholeCost), 1.0 / double(life));
                if (!std::isfinite(rate))
                    throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
                annual = db::Currency::fromDouble(rate * baseAmount.toDouble());
            } else {
                // Twice the straight-line rate, never below the salvage amount.
                annual = db::Currency::fromDouble(2.0 / double(life) * baseAmount.toDouble());
                const db::Currency room = baseAmount - db::Currency::fromRaw(std::int64_t(salvage) * db::Currency::Scale);
                if (annual > room)
                    annual = room > db::Currency() ? room : db::Currency();
            }
            monthly = annual / 12;
        } else {
            return {};
        }
        if (mode == QLatin1String("A"))
            return annual.rounded(2);
        if (mode == QLatin1String("M"))
            return monthly.rounded(2);
        return {};
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
        return {};
    }
}
