// The register browser reads the register alone and puts the master files'
// names beside its codes from names it keeps: its rows, their order and
// every cell equal the list procedure's joined statement for each kind of
// search, whatever name is missing (a code deleted from its master file,
// never in it, NULL or blank); the kept names are read again after a master
// file changed, on this workstation or another, and not otherwise.
#include "assets/register/frmAssetManager.h"
#include "assets/register/register_browser_data.h"
#include "assets/register_browser_fixture.h"
#include "controls/flexgrid.h"
#include "db/procedures.h"
#include "db/rowsource.h"
#include "support/db_fixture.h"
#include "support/scoped.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

using testsupport::RegisterBrowserTest;

struct Collect : db::RowSink {
    QStringList columns;
    QList<QStringList> rows;
    bool ended = false;
    void begin(const QStringList& c) override { columns = c; }
    void row(const db::TextCell* cells, int count) override
    {
        QStringList r;
        for (int i = 0; i < count; ++i)
            r << (cells[i].null ? QStringLiteral("<null>") : QString::fromUtf8(cells[i].data, cells[i].size));
        rows << r;
    }
    void end() override { ended = true; }
};

class RegisterListNamesTest : public RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        const QStringList rows{
            // An item without a name, account or major of its own, and a department without a name.
            "INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) VALUES ('500', NULL, '  ', NULL, '1', 1)",
            "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0500', NULL, 1)",
            // A department and an employee that are deleted from their files below.
            "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0404', 'LABORATORY', 1)",
            "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode) VALUES ('E9', 'REYES', 'JOSE', 'C', '1')",
            // An item never in the master (the requested item's name and the row's own codes), with a
            // deleted department and employee, an unknown section and account, a blank status.
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, RequestedItem, Posted, Cancelled, DeptID, SectionID, "
            "EmpID, UnitCost, DateAcquired, accountcode, MajorCategory, FAStat) VALUES ('11', '1061-2020-0005', '900', "
            "'REQUESTED SCALE', 1, 0, '0404', '99', 'E9', 800, '2020-03-03', '9999', '00001', '  ')",
            // The nameless item (account and major from the row), a nameless department, a status no file has.
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, RequestedItem, Posted, Cancelled, DeptID, UnitCost, "
            "DateAcquired, accountcode, MajorCategory, FAStat) VALUES ('12', '1204-2019-0003', '500', 'SPARE MONITOR', 1, 0, "
            "'0500', 3000, '2019-07-07', '1204', '00002', '7')",
            // Every code NULL, and no property number.
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID, SectionID, EmpID, UnitCost, "
            "DateAcquired, FAStat) VALUES ('13', NULL, NULL, 1, 0, NULL, NULL, NULL, 3000, NULL, NULL)",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID, UnitCost, DateAcquired) "
            "VALUES ('14', NULL, '100', 1, 0, '0203', 150000, '2015-01-10')",
            "DELETE FROM tbFAParentDepartment WHERE PDeptID = '0404'",
            "DELETE FROM tbHREmployee WHERE EmpNum = 'E9'",
        };
        for (const QString& sql : rows)
            conn().execute(sql);
    }

    static QStringList texts(const QVariantList& values)
    {
        QStringList out;
        for (const QVariant& v : values)
            out << v.toString();
        return out;
    }
};

TEST_F(RegisterListNamesTest, RowsOrderAndCellsEqualTheJoinedList)
{
    registerbrowser::MasterNames names;
    const QList<std::pair<const char*, QVariantList>> searches{
        { "every asset", call({}) },
        { "descending", call({ { 7, "2" } }) },
        { "by unit cost", call({ { 6, "0" } }) },
        { "by unit cost, descending", call({ { 6, "0" }, { 7, "2" } }) },
        { "by date acquired", call({ { 6, "1" } }) },
        { "by date acquired, descending", call({ { 6, "1" }, { 7, "2" } }) },
        { "by item name", call({ { 6, "2" } }) },
        { "by item name, descending", call({ { 6, "2" }, { 7, "2" } }) },
        { "search text", call({ { 0, "a" } }) },
        { "account", call({ { 1, "1204" } }) },
        { "major category", call({ { 2, "00001" } }) },
        { "department", call({ { 3, "0301" } }) },
        { "employee", call({ { 4, "E1" } }) },
        { "not fully depreciated", call({ { 5, "0" } }) },
        { "fully depreciated", call({ { 5, "1" } }) },
        { "condition", call({ { 8, "0" } }) },
        { "section", call({ { 9, "07" } }) },
        { "serial", call({ { 10, "lt" } }) },
        { "warranty check", call({ { 11, "4" } }, 12) },
        { "seven values", call({ { 4, "0" }, { 6, "2" } }, 7) },
    };
    for (const auto& [what, values] : searches) {
        Collect joined;
        db::readProcedure(conn(), QStringLiteral("spFA_Load_AssetManagerList"), values, joined);
        Collect alone;
        registerbrowser::readAssetList(conn(), texts(values), names, alone);
        // The engines name the columns in their own letter case; the grid finds them by name alike.
        EXPECT_EQ(alone.columns.join('|').toLower().toStdString(), joined.columns.join('|').toLower().toStdString()) << what;
        EXPECT_EQ(alone.rows, joined.rows) << what;
        if (alone.rows != joined.rows)
            for (qsizetype i = 0; i < std::max(alone.rows.size(), joined.rows.size()); ++i)
                ADD_FAILURE() << what << " row " << i << "\n  alone:  " << alone.rows.value(i).join('|').toStdString()
                              << "\n  joined: " << joined.rows.value(i).join('|').toStdString();
        EXPECT_TRUE(alone.ended) << what;
    }
    // The names were read once for all the searches.
    EXPECT_EQ(names.reads(), 1);

    // The missing names are there to be compared: the unfiltered list has them.
    Collect all;
    registerbrowser::readAssetList(conn(), texts(call({})), names, all);
    ASSERT_EQ(all.rows.size(), 7);
    const auto column = [&all](const char* name) {
        return int(all.columns.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(name)),
                                                          QRegularExpression::CaseInsensitiveOption)));
    };
    const int name = column("ItemName"), dept = column("department"), emp = column("Employee"),
              account = column("Account"), record = column("RecordNumber");
    const auto rowOf = [&](const QString& number) {
        for (const QStringList& r : all.rows)
            if (r[record] == number)
                return r;
        return QStringList();
    };
    EXPECT_EQ(rowOf("11")[name], "REQUESTED SCALE");
    EXPECT_EQ(rowOf("11")[dept], "<null>");
    EXPECT_EQ(rowOf("11")[emp], "<null>");
    EXPECT_EQ(rowOf("11")[account], "<null>");
    EXPECT_EQ(rowOf("12")[name], "SPARE MONITOR");
    EXPECT_EQ(rowOf("12")[account], "IT EQUIPMENT");
    // The assets without a property number come last.
    EXPECT_EQ(all.rows[5][record], "13");
    EXPECT_EQ(all.rows[6][record], "14");
}

// Hundreds of employees, one asset each, with codes that differ only in their
// last character or their length: every asset gets its own employee's name,
// and a code no employee carries none, however many codes the kept names hold.
TEST_F(RegisterListNamesTest, EachOfManyEmployeesNamesItsOwnAsset)
{
    constexpr int kMany = 300;
    QStringList employees, assets;
    for (int i = 0; i < kMany; ++i) {
        const QString code = i % 3 == 0 ? QStringLiteral("M%1").arg(i) : QStringLiteral("M%1").arg(i, 4, 10, QChar('0'));
        employees << QStringLiteral("('%1', 'LAST%2', 'FIRST%2', 'X', '1')").arg(code).arg(i);
        // Every tenth asset names an employee that is not there (a character more).
        assets << QStringLiteral("('%1', '1061-2021-%2', '100', 1, 0, '%3', 500, '2021-01-01')")
                      .arg(1000 + i)
                      .arg(i, 4, 10, QChar('0'))
                      .arg(i % 10 == 0 ? code + QLatin1Char('9') : code);
    }
    conn().execute(QStringLiteral("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode) VALUES ")
                   + employees.join(", "));
    conn().execute(QStringLiteral("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, EmpID, "
                                  "UnitCost, DateAcquired) VALUES ")
                   + assets.join(", "));
    registerbrowser::MasterNames names;
    Collect joined;
    db::readProcedure(conn(), QStringLiteral("spFA_Load_AssetManagerList"), call({}), joined);
    Collect alone;
    registerbrowser::readAssetList(conn(), texts(call({})), names, alone);
    ASSERT_EQ(alone.rows.size(), joined.rows.size());
    EXPECT_EQ(alone.rows, joined.rows);
    const int emp = int(alone.columns.indexOf(QRegularExpression(QStringLiteral("^Employee$"),
                                                                   QRegularExpression::CaseInsensitiveOption)));
    ASSERT_GE(emp, 0);
    const auto named = std::count_if(alone.rows.begin(), alone.rows.end(),
                                     [emp](const QStringList& r) { return r[emp].contains(QLatin1String("LAST")); });
    EXPECT_EQ(named, kMany - kMany / 10);
}

// Property numbers that people type differently from one another, entered in
// no order: the browser's rows come in the joined statement's order (on
// SQLite that of their bytes, not of their letters regardless of case nor of
// their UTF-16 units), a blank before any text, the record number between
// equal ones, and the assets without a number after all others (before,
// descending).
TEST_F(RegisterListNamesTest, PropertyNumbersOfEveryKindComeInTheJoinedListsOrder)
{
    const QString longName = QStringLiteral("INFUSION PUMP WITH STAND ").repeated(12);
    const QList<std::pair<QString, QString>> assets{
        { "21", "a-100" },
        { "22", "B-100" },
        { "23", "Z-1" },
        { "24", "9-100" },
        { "25", "A-100" },
        { "26", QStringLiteral("\u00d1ANDU-1") },
        { "27", QStringLiteral("\uff21-1") },             // a full-width letter
        { "28", QStringLiteral("\U0001f600-1") },         // beyond the 16-bit characters
        { "100", "" },
        { "99", "" },
        { "29", " " },
        { "30", "1061-2021-06-0001-B" },
        { "31", "1061-2021-06-0001" },
        { "32", "1061-2021-06-0001-A" },
        { "33", QStringLiteral("1061-2021-06-000\u00e9") },
        { "34", "1061-2021-06-00019" },
    };
    for (const auto& [record, number] : assets)
        conn().execute(QStringLiteral("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, RequestedItem, Posted, "
                                      "Cancelled, DeptID, UnitCost, DateAcquired) VALUES (?, ?, '901', ?, 1, 0, '0301', 10, ?)"),
                       { record, number, record == QLatin1String("30") ? longName : QStringLiteral("STAND"), QDate(2021, 6, 1) });
    registerbrowser::MasterNames names;
    const QList<std::pair<const char*, QVariantList>> searches{
        { "every asset", call({}) },
        { "descending", call({ { 7, "2" } }) },
        { "search text", call({ { 0, "-1" } }) },
        { "department, descending", call({ { 3, "0301" }, { 7, "2" } }) },
    };
    for (const auto& [what, values] : searches) {
        Collect joined;
        db::readProcedure(conn(), QStringLiteral("spFA_Load_AssetManagerList"), values, joined);
        Collect alone;
        registerbrowser::readAssetList(conn(), texts(values), names, alone);
        EXPECT_EQ(alone.rows, joined.rows) << what;
        if (alone.rows != joined.rows)
            for (qsizetype i = 0; i < std::max(alone.rows.size(), joined.rows.size()); ++i)
                ADD_FAILURE() << what << " row " << i << "\n  alone:  " << alone.rows.value(i).join('|').toStdString()
                              << "\n  joined: " << joined.rows.value(i).join('|').toStdString();
    }
    Collect all;
    registerbrowser::readAssetList(conn(), texts(call({})), names, all);
    QStringList order;
    for (const QStringList& r : all.rows)
        order << r[0];
    EXPECT_EQ(order.last(), "<null>");
    if (conn().backend() == db::Backend::SQLite) {
        // The bytes' order: a few places a comparison of letters would change.
        const auto before = [&order](const QString& a, const QString& b) { return order.indexOf(a) < order.indexOf(b); };
        EXPECT_TRUE(before("", " "));
        EXPECT_TRUE(before("9-100", "A-100"));
        EXPECT_TRUE(before("Z-1", "a-100"));
        EXPECT_TRUE(before("1061-2021-06-0001", "1061-2021-06-0001-A"));
        EXPECT_TRUE(before("1061-2021-06-0001-B", "1061-2021-06-00019"));
        EXPECT_TRUE(before(QStringLiteral("\uff21-1"), QStringLiteral("\U0001f600-1")));
    }
    const int longRow = int(order.indexOf("1061-2021-06-0001-B"));
    ASSERT_GE(longRow, 0);
    EXPECT_TRUE(all.rows[longRow].contains(longName)); // a text longer than 253 bytes comes through whole
}

// The browser keeps its names between searches and reads them again once a
// master file changed, here or on another workstation.
TEST_F(RegisterListNamesTest, AMasterFileChangedShowsAfterTheBrowsersRefresh)
{
    frmAssetManager& f = open(QString());
    f.TBAssetManager_ButtonClick(1);
    const controls::FlexGrid& g = *f.gridDepartment;
    const auto cellOf = [&g](const QString& propNum, int column) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == propNum)
                return g.TextMatrix(r, column);
        return QStringLiteral("<no row>");
    };
    // The grid's columns of the names (headings "Employee", "Section", "Department").
    constexpr int employee = 8, section = 14, department = 16;
    ASSERT_EQ(g.TextMatrix(0, department), "Department");
    ASSERT_EQ(cellOf("1204-2021-0001", employee), "CRUZ, ANA B");
    ASSERT_EQ(cellOf("1204-2021-0001", department), "PHARMACY");

    // A search with no master file changed reads no names (the employees'
    // and departments' views are read for their names alone).
    QStringList read;
    conn().setStatementObserver([&read](const QString& text, const QVariantList&) { read << text.toLower(); });
    const testsupport::ScopeExit noObserver([this] { conn().setStatementObserver({}); });
    f.TBAssetManager_ButtonClick(1);
    for (const QString& text : read)
        for (const char* master : { "vw_emp", "vw_department" })
            EXPECT_FALSE(text.contains(QLatin1String(master))) << text.toStdString();
    conn().setStatementObserver({});

    // Another workstation renames the department and deletes the employee.
    {
        const std::unique_ptr<db::Connection> other = database().openAnother();
        other->execute("UPDATE tbFAParentDepartment SET PDept = 'PHARMACY MAIN' WHERE PDeptID = '0301'");
        other->execute("DELETE FROM tbHREmployee WHERE EmpNum = 'E1'");
    }
    f.TBAssetManager_ButtonClick(1);
    EXPECT_EQ(cellOf("1204-2021-0001", department), "PHARMACY MAIN");
    EXPECT_EQ(cellOf("1204-2021-0001", employee), "");

    // This workstation's own change of a master file shows as well.
    conn().execute("UPDATE tbFAParentDepartment SET PDept = 'RADIOLOGY WING' WHERE PDeptID = '0203'");
    conn().execute("UPDATE tbFADepartment SET Department = 'X-RAY ROOM 2' WHERE DeptID = '07'");
    f.TBAssetManager_ButtonClick(1);
    EXPECT_EQ(cellOf("1061-2015-0001", department), "RADIOLOGY WING");
    EXPECT_EQ(cellOf("1061-2015-0001", section), "X-RAY ROOM 2");
    f.Unload();
}

} // namespace
