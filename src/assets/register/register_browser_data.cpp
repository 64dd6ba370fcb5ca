#include "assets/register/register_browser_data.h"

#include "db/byte_index.h"
#include "db/procedures.h"
#include "foundation/globals.h"
#include "server/register_list.h"

#include <QSysInfo>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace registerbrowser {

namespace {

QVariantList callValues(const QStringList& values)
{
    QVariantList args;
    for (const QString& v : values)
        args << v;
    return args;
}

} // namespace

db::Recordset loadAssetList(db::Connection& conn, const QStringList& values)
{
    return conn.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetManagerList"), callValues(values));
}

namespace {

// The master files whose names the list shows, as the change stamp watches them.
const QStringList kMasterTables{ QStringLiteral("tbFAMaster"),      QStringLiteral("tbFAParentDepartment"),
                                 QStringLiteral("tbHREmployee"),    QStringLiteral("tbFADepartment"),
                                 QStringLiteral("tbFACategory"),    QStringLiteral("tbFAMajorCategory"),
                                 QStringLiteral("tbFAAssetStatus") };

// Each row's cells handed to a function.
class EachRow : public db::RowSink {
public:
    explicit EachRow(std::function<void(const db::TextCell*)> f) : m_f(std::move(f)) {}
    void begin(const QStringList&) override {}
    void row(const db::TextCell* cells, int) override { m_f(cells); }

private:
    std::function<void(const db::TextCell*)> m_f;
};

constexpr db::TextCell kNullCell{ "", 0, true };

// A master file's codes and their names, read once and looked up for every
// row of the register. Each code is one record in a single block of bytes,
// its code followed by its names, found by the code through a db::ByteIndex
// of the records' places: a look-up reads one slot, compares a code only
// where the hashes agree, and finds the names in the bytes right after the
// code (not each behind a pointer of its own, a cache miss each once the
// employees run into tens of thousands).
class CodeTable {
public:
    explicit CodeTable(int names) : m_names(names) {}

    // A row of the file: its code, then its names. A code read again takes
    // the later row's names; a NULL code is never looked up, so it is left out.
    void add(const db::TextCell* cells)
    {
        if (cells[0].null)
            return;
        const quint32 hash = db::ByteIndex::hashOf(cells[0].data, cells[0].size);
        const size_t at = m_bytes.size();
        for (int i = 0; i <= m_names; ++i)
            keep(cells[i]);
        if (m_bytes.size() >= std::numeric_limits<quint32>::max())
            throw std::length_error("The master files' names are too long to keep.");
        if (quint32* record = m_index.find(keyOf(cells[0]), hash, [this](quint32 at) { return codeAt(at); })) {
            *record = quint32(at);
            return;
        }
        m_index.add(hash, quint32(at));
    }

    // The record of a code, -1 when no row carries it (or it is NULL).
    qint64 find(const db::TextCell& code) const
    {
        if (code.null)
            return -1;
        const quint32* record = m_index.find(keyOf(code), db::ByteIndex::hashOf(code.data, code.size),
                                             [this](quint32 at) { return codeAt(at); });
        return record ? qint64(*record) : -1;
    }

    // Name `i` (from 0) of a record; NULL for no record.
    db::TextCell name(qint64 record, int i) const
    {
        if (record < 0)
            return kNullCell;
        size_t at = size_t(record);
        for (int k = 0; k <= i; ++k) {
            const qint32 n = sizeAt(at);
            at += sizeof(qint32) + size_t(std::max(n, 0));
        }
        const qint32 n = sizeAt(at);
        return n < 0 ? kNullCell : db::TextCell{ m_bytes.data() + at + sizeof(qint32), n, false };
    }

private:
    int m_names;
    // Each text as its size (-1 for NULL) and its bytes.
    std::vector<char> m_bytes;
    db::ByteIndex m_index; // the records' places by their codes

    static std::string_view keyOf(const db::TextCell& c) { return { c.data, size_t(c.size) }; }
    // The code of the record at a place.
    std::string_view codeAt(quint32 at) const
    {
        return { m_bytes.data() + at + sizeof(qint32), size_t(sizeAt(at)) };
    }
    qint32 sizeAt(size_t at) const
    {
        qint32 n;
        std::memcpy(&n, m_bytes.data() + at, sizeof n);
        return n;
    }
    void keep(const db::TextCell& c)
    {
        const qint32 n = c.null ? -1 : c.size;
        const char* p = reinterpret_cast<const char*>(&n);
        m_bytes.insert(m_bytes.end(), p, p + sizeof n);
        if (n > 0)
            m_bytes.insert(m_bytes.end(), c.data, c.data + n);
    }
};

} // namespace

struct MasterNames::Maps {
    CodeTable items{ 4 }; // name, account, major, specification
    CodeTable departments{ 1 }, employees{ 1 }, sections{ 1 }, accounts{ 1 }, majors{ 1 }, statuses{ 1 };
};

MasterNames::MasterNames() : m_maps(std::make_unique<Maps>()) {}
MasterNames::~MasterNames() = default;

void MasterNames::clear()
{
    *m_maps = Maps();
    m_stamp.clear();
    m_read = false;
}

void MasterNames::refresh(db::Connection& conn)
{
    // The stamp first, then the names: a change made between the two is
    // read now or shows in the next stamp, never lost.
    QByteArray stamp;
    EachRow stampRow([&stamp](const db::TextCell* c) {
        for (int i = 0; i < 2; ++i)
            stamp += (c[i].null ? QByteArray("-") : QByteArray(c[i].data, c[i].size)) + ';';
    });
    conn.readTexts(conn.dialect().changeStamp(kMasterTables), {}, stampRow);
    if (m_read && stamp == m_stamp)
        return;
    Maps maps;
    EachRow items([&maps](const db::TextCell* c) { maps.items.add(c); });
    conn.readTexts(QStringLiteral("SELECT ItemCode, Item, NULLIF(TRIM(AcctCode), ''), NULLIF(TRIM(MajorCode), ''), "
                                  "COALESCE(Specification, '') FROM tbFAMaster"),
                   {}, items);
    const auto pairs = [&conn](const QString& sql, CodeTable& into) {
        EachRow each([&into](const db::TextCell* c) { into.add(c); });
        conn.readTexts(sql, {}, each);
    };
    pairs(QStringLiteral("SELECT Code, Description FROM vw_department"), maps.departments);
    pairs(QStringLiteral("SELECT empnum, EmpName FROM vw_Emp"), maps.employees);
    pairs(QStringLiteral("SELECT DeptID, Department FROM tbFADepartment"), maps.sections);
    pairs(QStringLiteral("SELECT CategoryID, Category FROM tbFACategory"), maps.accounts);
    pairs(QStringLiteral("SELECT MajorCode, Major FROM tbFAMajorCategory"), maps.majors);
    pairs(QStringLiteral("SELECT FAStatID, FAStatus FROM tbFAAssetStatus"), maps.statuses);
    *m_maps = std::move(maps);
    m_stamp = stamp;
    m_read = true;
    ++m_reads;
}

MasterNames::ItemNames MasterNames::item(const db::TextCell& code) const
{
    const CodeTable& t = m_maps->items;
    const qint64 e = t.find(code);
    return { t.name(e, 0), t.name(e, 1), t.name(e, 2), t.name(e, 3) };
}

namespace {
db::TextCell nameIn(const CodeTable& t, const db::TextCell& code) { return t.name(t.find(code), 0); }
} // namespace

db::TextCell MasterNames::department(const db::TextCell& code) const { return nameIn(m_maps->departments, code); }
db::TextCell MasterNames::employee(const db::TextCell& code) const { return nameIn(m_maps->employees, code); }
db::TextCell MasterNames::section(const db::TextCell& code) const { return nameIn(m_maps->sections, code); }
db::TextCell MasterNames::account(const db::TextCell& code) const { return nameIn(m_maps->accounts, code); }
db::TextCell MasterNames::major(const db::TextCell& code) const { return nameIn(m_maps->majors, code); }
db::TextCell MasterNames::status(const db::TextCell& code) const { return nameIn(m_maps->statuses, code); }

namespace {

// The register's own rows turned into the list's: each code's name put
// beside it from the kept names, by the list statement's rules (the item
// master's account and major first, the register row's where the item has
// none; the item's name, or the requested item's where it has none).
// A result already in the list's columns (another procedure in the list's
// place) goes on as it is.
class NamedRows : public server::RegisterRowSink {
public:
    NamedRows(const MasterNames& names, db::RowSink& out) : m_names(names), m_out(out) {}
    void begin(const QStringList& columns) override
    {
        m_named = server::areRegisterColumns(columns);
        if (!m_named) {
            m_out.begin(columns);
            return;
        }
        m_out.begin({ QStringLiteral("PropertyNumber"), QStringLiteral("ItemID"), QStringLiteral("ItemName"),
                      QStringLiteral("DeptId"), QStringLiteral("department"), QStringLiteral("EmpID"),
                      QStringLiteral("Employee"), QStringLiteral("AccountCode"), QStringLiteral("Account"),
                      QStringLiteral("MajorCategoryID"), QStringLiteral("MajorCategory"), QStringLiteral("CANum"),
                      QStringLiteral("PONum"), QStringLiteral("SectionName"), QStringLiteral("FAStat"),
                      QStringLiteral("depreciated"), QStringLiteral("DateAcquired"), QStringLiteral("RecordNumber"),
                      QStringLiteral("Specification"), QStringLiteral("Invoice"), QStringLiteral("WarrantyStart"),
                      QStringLiteral("WarrantyEnd"), QStringLiteral("FAStatus"), QStringLiteral("RIVNum"),
                      QStringLiteral("UnitCost") });
    }
    void row(const db::TextCell* r, int count) override
    {
        using namespace server;
        if (!m_named) {
            m_out.row(r, count);
            return;
        }
        static constexpr db::TextCell kEmpty{ "", 0, false };
        const MasterNames::ItemNames item = m_names.item(r[rcItemID]);
        const db::TextCell account = item.account.null ? r[rcAccountCode] : item.account;
        const db::TextCell major = item.major.null ? r[rcMajorCategory] : item.major;
        const db::TextCell out[] = {
            r[rcPropNum],
            r[rcItemID],
            item.name.null ? r[rcRequestedItem] : item.name,
            r[rcDeptID],
            m_names.department(r[rcDeptID]),
            r[rcEmpID],
            m_names.employee(r[rcEmpID]),
            account,
            m_names.account(account),
            major,
            m_names.major(major),
            r[rcCANum],
            r[rcPONum],
            m_names.section(r[rcSectionID]),
            r[rcFAStat],
            r[rcDepreciated],
            r[rcDateAcquired],
            r[rcRecordNumber],
            // '' where the item has none or the master does not carry it.
            item.specification.null ? kEmpty : item.specification,
            r[rcInvoice],
            r[rcWarrantyStart],
            r[rcWarrantyEnd],
            m_names.status(r[rcStatusKey]),
            r[rcRIVNum],
            r[rcUnitCost],
        };
        m_out.row(out, int(std::size(out)));
    }
    void end() override { m_out.end(); }

private:
    const MasterNames& m_names;
    db::RowSink& m_out;
    bool m_named = false;
};

} // namespace

void readAssetList(db::Connection& conn, const QStringList& values, MasterNames& names, db::RowSink& sink)
{
    names.refresh(conn);
    NamedRows named(names, sink);
    db::readProcedure(conn, QStringLiteral("RidovAdedu..spFA_Load_AssetManagerList"), callValues(values), named);
}

QStringList assetStatusNames(db::Connection& conn)
{
    QStringList names;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT FAStatus FROM tbFAAssetStatus ORDER BY FAStatID"));
         !rs.eof(); rs.moveNext())
        names << rs.field(0).text();
    return names;
}

namespace {

QDate firstMovementDate(db::Connection& conn, const QString& table, const QString& propNum)
{
    // The lowest serial as stored (the text's order).
    const QString sql = QStringLiteral("SELECT TransferDate FROM %1 WHERE PropNum = ? ORDER BY Serial%2")
                            .arg(table, conn.dialect().limit(1));
    const db::Recordset rs = conn.query(sql, { propNum.trimmed() });
    return rs.eof() ? QDate() : rs.field(0).toDate();
}

} // namespace

QDate firstRepairDate(db::Connection& conn, const QString& propNum)
{
    return firstMovementDate(conn, QStringLiteral("tbFAAssetRepair"), propNum);
}

QDate firstTransferDate(db::Connection& conn, const QString& propNum)
{
    return firstMovementDate(conn, QStringLiteral("tbFAAssetTransfer"), propNum);
}

void preparePropertyNumbers(db::Connection& conn, const QString& searchText, const QString& accountCode,
                            const QString& majorCode, const QString& deptId, const QString& workstation)
{
    conn.callProcedure(QStringLiteral("RidovAdedu..spFA_Load_AssetPropNum_Temp"),
                       { searchText, accountCode, majorCode, deptId, workstation });
}

QString workstationKey()
{
    return QSysInfo::machineHostName() + QLatin1Char('/') + gEmployeeCode;
}

} // namespace registerbrowser
