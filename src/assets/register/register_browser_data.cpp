#include "assets/register/register_browser_data.h"

#include "db/procedures.h"
#include "foundation/globals.h"
#include "server/register_list.h"

#include <QHash>
#include <QSysInfo>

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

MasterNames::Text textOf(const db::TextCell& c)
{
    MasterNames::Text t;
    t.null = c.null;
    if (!c.null)
        t.bytes = QByteArray(c.data, c.size);
    return t;
}

QByteArray keyOf(const db::TextCell& c)
{
    return QByteArray(c.data, c.size);
}

// Each row's cells handed to a function, the first column the key.
class EachRow : public db::RowSink {
public:
    explicit EachRow(std::function<void(const db::TextCell*)> f) : m_f(std::move(f)) {}
    void begin(const QStringList&) override {}
    void row(const db::TextCell* cells, int) override { m_f(cells); }

private:
    std::function<void(const db::TextCell*)> m_f;
};

// The rows joined so: a stored code that no master row carries (deleted
// from its file, never there, NULL) has no name, as a LEFT JOIN gives NULL.
template <class V>
const V* lookUp(const QHash<QByteArray, V>& map, const db::TextCell& code)
{
    if (code.null)
        return nullptr;
    const auto it = map.constFind(QByteArray::fromRawData(code.data, code.size));
    return it == map.constEnd() ? nullptr : &it.value();
}

} // namespace

struct MasterNames::Maps {
    QHash<QByteArray, Item> items;
    QHash<QByteArray, Text> departments, employees, sections, accounts, majors, statuses;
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
    EachRow items([&maps](const db::TextCell* c) {
        maps.items.insert(keyOf(c[0]), Item{ textOf(c[1]), textOf(c[2]), textOf(c[3]), textOf(c[4]) });
    });
    conn.readTexts(QStringLiteral("SELECT ItemCode, Item, NULLIF(TRIM(AcctCode), ''), NULLIF(TRIM(MajorCode), ''), "
                                  "COALESCE(Specification, '') FROM tbFAMaster"),
                   {}, items);
    const auto pairs = [&conn](const QString& sql, QHash<QByteArray, Text>& into) {
        EachRow each([&into](const db::TextCell* c) { into.insert(keyOf(c[0]), textOf(c[1])); });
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

const MasterNames::Item* MasterNames::item(const db::TextCell& code) const { return lookUp(m_maps->items, code); }
const MasterNames::Text* MasterNames::department(const db::TextCell& code) const { return lookUp(m_maps->departments, code); }
const MasterNames::Text* MasterNames::employee(const db::TextCell& code) const { return lookUp(m_maps->employees, code); }
const MasterNames::Text* MasterNames::section(const db::TextCell& code) const { return lookUp(m_maps->sections, code); }
const MasterNames::Text* MasterNames::account(const db::TextCell& code) const { return lookUp(m_maps->accounts, code); }
const MasterNames::Text* MasterNames::major(const db::TextCell& code) const { return lookUp(m_maps->majors, code); }
const MasterNames::Text* MasterNames::status(const db::TextCell& code) const { return lookUp(m_maps->statuses, code); }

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
        static constexpr db::TextCell kNull{ "", 0, true };
        static constexpr db::TextCell kEmpty{ "", 0, false };
        const auto cell = [](const MasterNames::Text* t) {
            return t && !t->null ? db::TextCell{ t->bytes.constData(), int(t->bytes.size()), false } : kNull;
        };
        const MasterNames::Item* item = m_names.item(r[rcItemID]);
        const db::TextCell account = item && !item->account.null ? cell(&item->account) : r[rcAccountCode];
        const db::TextCell major = item && !item->major.null ? cell(&item->major) : r[rcMajorCategory];
        const db::TextCell out[] = {
            r[rcPropNum],
            r[rcItemID],
            item && !item->name.null ? cell(&item->name) : r[rcRequestedItem],
            r[rcDeptID],
            cell(m_names.department(r[rcDeptID])),
            r[rcEmpID],
            cell(m_names.employee(r[rcEmpID])),
            account,
            cell(m_names.account(account)),
            major,
            cell(m_names.major(major)),
            r[rcCANum],
            r[rcPONum],
            cell(m_names.section(r[rcSectionID])),
            r[rcFAStat],
            r[rcDepreciated],
            r[rcDateAcquired],
            r[rcRecordNumber],
            item ? cell(&item->specification) : kEmpty,
            r[rcInvoice],
            r[rcWarrantyStart],
            r[rcWarrantyEnd],
            cell(m_names.status(r[rcStatusKey])),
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
