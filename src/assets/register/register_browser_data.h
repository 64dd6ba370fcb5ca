#pragma once
// The register browser's reads: the register's list search, the status list
// of its condition filter, the first repair and transfer of an asset, and
// the preparation of a search's property numbers for tag printing. Each runs
// on the caller's connection, inside the caller's transaction.
#include "db/connection.h"
#include "db/rowsource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace registerbrowser {

// spFA_Load_AssetManagerList with the values in their call order (seven,
// eleven or twelve texts).
db::Recordset loadAssetList(db::Connection& conn, const QStringList& values);

// The names the register's list shows for its codes, read from the small
// master files (departments, sections, accounts, major categories,
// employees, statuses, the item master) and kept between searches; a refresh
// reads them again only when one of those files changed since, here or on
// another workstation (db::Dialect::changeStamp).
class MasterNames {
public:
    MasterNames();
    ~MasterNames();
    MasterNames(const MasterNames&) = delete;
    MasterNames& operator=(const MasterNames&) = delete;
    // Reads the names when they were never read or a master file changed.
    void refresh(db::Connection& conn);
    // Forgets them: the next refresh reads them.
    void clear();
    // How many times the names were read (for the tests' "read once").
    int reads() const { return m_reads; }

    // A code's names as the list shows them, each pointing into the kept
    // names (valid until the next refresh or clear). A code that no row of
    // its file carries, or a NULL code, has only NULL names, as a LEFT JOIN
    // gives.
    struct ItemNames {
        db::TextCell name, account, major, specification;
    };
    ItemNames item(const db::TextCell& code) const;
    db::TextCell department(const db::TextCell& code) const;
    db::TextCell employee(const db::TextCell& code) const;
    db::TextCell section(const db::TextCell& code) const;
    db::TextCell account(const db::TextCell& code) const;
    db::TextCell major(const db::TextCell& code) const;
    db::TextCell status(const db::TextCell& code) const;

private:
    struct Maps;
    std::unique_ptr<Maps> m_maps;
    QByteArray m_stamp;
    bool m_read = false;
    int m_reads = 0;
};

// spFA_Load_AssetManagerList's columns, rows and order for the same values,
// the procedure called with a reader of the register's own columns
// (server::RegisterRowSink) that puts each code's name beside it from
// `names` (refreshed first).
void readAssetList(db::Connection& conn, const QStringList& values, MasterNames& names, db::RowSink& sink);

// The status names of tbFAAssetStatus in the order of their codes (FAStatID):
// the order in which the list procedure counts the condition's position.
QStringList assetStatusNames(db::Connection& conn);

// The TransferDate of the asset's repair (transfer) with the lowest serial;
// an invalid date when there is none or it is empty.
QDate firstRepairDate(db::Connection& conn, const QString& propNum);
QDate firstTransferDate(db::Connection& conn, const QString& propNum);

// spFA_Load_AssetPropNum_Temp: the numbers of the search, prepared as this
// workstation's rows.
void preparePropertyNumbers(db::Connection& conn, const QString& searchText, const QString& accountCode,
                            const QString& majorCode, const QString& deptId, const QString& workstation);

// The name under which this workstation's prepared rows are kept.
QString workstationKey();

} // namespace registerbrowser
