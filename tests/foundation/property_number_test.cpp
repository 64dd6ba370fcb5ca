/*
 * Checks how clsAssetManager builds property numbers and how a number is kept from being used
 * twice. The fixture stores a count of 41 for account 105, fixes the connection's clock and resets
 * the global settings; a test then chooses the active format rows and settings and compares the
 * resulting text. GenerateItemTag only proposes a number, while IncDecreSeries moves the stored
 * count. Where numbers are counted from the register instead, writePropertyNumber refuses a
 * duplicate as the asset row is written. The last tests cover unreadable dates, the pick list of
 * format fields and the maintenance interval texts.
 */
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "lookups/frmSearch_One.h"
#include "support/db_fixture.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"
#include "ui/vb.h"

#include <QLabel>
#include <QPushButton>

using testsupport::DbTest;

namespace {

class PropertyNumberTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // PropertyCount holds the last number taken, not the next one, so 41 makes 42 the first
        // proposal in these tests.
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('105', 'Equipment', 41)");
        // With the clock fixed in 2026, a result that falls back on the server's year does not
        // depend on the day the tests run.
        conn().setClockOverride(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        defaults();
    }
    // These settings are globals that outlive a test, so SetUp puts them back before each one.
    // Without that, a client name or padding set by one test would change the numbers of the next.
    void defaults()
    {
        gAssetTagSeparator = "-";
        gUseClientCodeAssetPrefix = false;
        gClientName = "XYZ";
        gPadPropertySeries = false;
        gAssetSeriesLength = 5;
        gGeneralPropertyCount = false;
        gYearlyPropertySeries = false;
    }
    // Makes exactly these field IDs active, in this order.
    void format(const QStringList& ids)
    {
        // All rows are switched off first, so fields left active by an earlier call or by the
        // database's own setup cannot add segments to the number.
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
        for (int i = 0; i < ids.size(); ++i) {
            // The update reports how many rows it changed. Zero means the table has no row with
            // this ID, so one is inserted; that is how a test activates IDs such as 0 or 9. The
            // loop index becomes SEQUENCE and so sets the order of the segments.
            if (conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?",
                               { QString::number(i), ids[i] }) == 0)
                conn().execute("INSERT INTO TBFABUILDPROPTAG (ID, field, SEQUENCE, ACTIVE) VALUES (?, 'EXTRA', ?, '1')",
                               { ids[i], QString::number(i) });
        }
    }
    // Each call uses a new clsAssetManager, so nothing an object remembers from one proposal
    // reaches the next. The default date gives 2023 as the year segment and 03 as the month
    // segment.
    QString tag(const QString& override = QString(), const QString& item = "3301", const QString& date = "03/15/2023")
    {
        clsAssetManager am;
        return am.GenerateItemTag("105", "0203", date, override, item);
    }
    void addAsset(const QString& record, const QString& propNum, const QDate& date)
    {
        // A null record is bound as NULL, but "" stays an empty string, and the rows without a
        // number in these tests are of the second kind. The same day goes into TransDate and
        // DateAcquired, so the two never disagree about the year.
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, TransDate, DateAcquired) VALUES (?, ?, ?, ?)",
                       { record.isNull() ? QVariant() : QVariant(record), propNum, QDateTime(date, QTime(8, 0)), date });
    }
    QString count() { return valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '105'"); }
};

TEST_F(PropertyNumberTest, WorkedExamplesOfTheFormatRowsAndSettings)
{
    struct Case {
        QStringList rows;
        std::function<void()> conditions;
        QString override;
        QString expect;
    };
    // With padding, 41 + 1 becomes 00042 at the default width of 5. A segment that comes out empty
    // still keeps its separator, as in 105--42, and with no active rows the bare series number
    // remains. A numeric override is padded in the same way, 7 becoming 00007.
    const QList<Case> cases = {
        { { "1", "3", "6" }, [] { gPadPropertySeries = true; }, "", "105-2023-00042" },
        { { "1", "3", "6" }, [] { gPadPropertySeries = true; gUseClientCodeAssetPrefix = true; }, "", "XYZ-105-2023-00042" },
        { { "1", "3", "6" }, [] {}, "", "105-2023-42" },
        { { "1", "3", "6" }, [] { gPadPropertySeries = true; }, "7", "105-2023-00007" },
        { { "1", "3", "6" }, [] { gPadPropertySeries = true; gAssetTagSeparator = ""; }, "", "105202300042" },
        { { "1", "5", "6" }, [] {}, "", "105--42" },
        { { "4", "6" }, [] {}, "", "03-42" },
        { {}, [] { gPadPropertySeries = true; }, "", "00042" },
        { {}, [] {}, "", "42" },
        { {}, [] { gUseClientCodeAssetPrefix = true; }, "", "XYZ-42" },
        { { "1", "0", "9", "6" }, [] {}, "", "105---42" },              // unknown fields are empty segments
        { { "2", "7", "6" }, [] { gAssetTagSeparator = "/"; }, "", "0203/33 01/42" },
        { { "6" }, [] { gPadPropertySeries = true; gAssetSeriesLength = 1; }, "", "42" }, // width below the digits
        { { "6" }, [] { gPadPropertySeries = true; }, "A-7", "A-7" },   // an override that is not a number
        { { "6", "1" }, [] {}, " 9 ", " 9 -105" },                       // an override is used unchanged
    };
    for (const Case& c : cases) {
        // The reset must come before the case's own conditions, or settings from the previous case
        // would leak into this one.
        defaults();
        c.conditions();
        format(c.rows);
        EXPECT_EQ(tag(c.override, "  33 01 "), c.expect)
            << c.rows.join(',').toStdString() << " override [" << c.override.toStdString() << "]";
    }
    EXPECT_EQ(count(), "41"); // proposing moves nothing
}

TEST_F(PropertyNumberTest, ANullCountOrAnAccountWithoutARowStartsAtOne)
{
    format({ "1", "3", "6" });
    gPadPropertySeries = true;
    // A NULL count is read as 0, so the first proposal is 1, padded here to 00001.
    conn().execute("UPDATE tbFACategory SET PropertyCount = NULL");
    EXPECT_EQ(tag(), "105-2023-00001");
    clsAssetManager am;
    format({});
    EXPECT_EQ(am.GenerateItemTag("999", "", "", "", ""), "1"); // no account row: 1, not padded
    EXPECT_EQ(am.IncDecreSeries("I", "999"), 0);             // changes nothing, reports nothing
}

TEST_F(PropertyNumberTest, RegisterWideSeriesAndTheClientExceptions)
{
    gGeneralPropertyCount = true;
    // Field 6 is the series and field 7 the item number, which is trimmed before it is used.
    format({ "6", "7" });
    gAssetTagSeparator = "/";
    // Empty register: 1, also with padding on (padded only by the series field).
    EXPECT_EQ(tag("", " 3301 "), "1/3301");
    gPadPropertySeries = true;
    gAssetSeriesLength = 3;
    EXPECT_EQ(tag("", "3301"), "001/3301");
    format({});
    EXPECT_EQ(tag(), "1");

    // The series continues from the highest record number, 40000, and gives 40001. The row with an
    // empty record number does not disturb this, and the property numbers play no part until the
    // client is WQS.
    addAsset("1200", "00120", QDate(2025, 2, 1));
    addAsset("40000", "56010", QDate(2025, 2, 1));   // beyond 16 bits
    addAsset("35", "55001", QDate(2025, 2, 1));
    addAsset("36", "ABC-1", QDate(2025, 2, 1));
    addAsset("", "777", QDate(2025, 2, 1));
    gPadPropertySeries = false;
    format({ "6", "7" });
    EXPECT_EQ(tag("", "3301"), "40001/3301");
    gPadPropertySeries = true;
    gAssetSeriesLength = 6;
    format({});
    EXPECT_EQ(tag(), "040001"); // padded already when counted over the register

    // Client WQS: the highest numeric property number, 56010 and 55001 left out, padded only in the field.
    gClientName = "WQS";
    // Of the property numbers 00120, 56010, 55001, ABC-1 and 777, two are left out and one is not
    // numeric. That leaves 777 as the highest, so 778 follows.
    EXPECT_EQ(tag(), "778");
    format({ "6" });
    EXPECT_EQ(tag(), "000778");
    gClientName = "wqs"; // compared exactly
    EXPECT_EQ(tag(), "040001");
}

TEST_F(PropertyNumberTest, YearlySeriesCountsTheAcquisitionYearsRegisterRowsWhateverElseIsSet)
{
    // The remainders keep the month within 1 to 12 and the day within 1 to 28, so all 57 dates are
    // valid and fall in 2026.
    for (int i = 1; i <= 57; ++i)
        addAsset(QString::number(i), "P" + QString::number(i), QDate(2026, 1 + i % 12, 1 + i % 28));
    // This is the only row of 2025, and its record number is 100. The 2025 series still continues
    // at 2, not 101, because rows are counted and the highest number is not looked up.
    addAsset("100", "OLD", QDate(2025, 12, 31));
    addAsset("", "NONUM", QDate(2026, 3, 3));
    addAsset("101", "NEXT", QDate(2027, 1, 1));
    format({ "6" });
    gYearlyPropertySeries = true;
    gPadPropertySeries = true;
    gAssetSeriesLength = 4;
    // The year 2026 has 58 rows, but the one with an empty record number does not count: 57 + 1
    // gives 58, padded to four digits.
    EXPECT_EQ(tag({}, "3301", "06/01/2026"), "0058");
    gGeneralPropertyCount = true;
    gClientName = "WQS";
    EXPECT_EQ(tag({}, "3301", "06/01/2026"), "0058");
    // The year the number shows decides, not the clock: a delivery of 12/31
    // numbered after New Year continues its own year's series.
    EXPECT_EQ(tag({}, "3301", "12/31/2025"), "0002");
    // Moving the clock to 2028 separates the two possible years: an item dated 2026 must still get
    // 58, while an empty date falls back on 2028, which has no rows and starts at 1.
    conn().setClockOverride(QDateTime(QDate(2028, 1, 1), QTime(0, 0)));
    EXPECT_EQ(tag({}, "3301", "01/01/2028"), "0001");
    EXPECT_EQ(tag({}, "3301", "06/01/2026"), "0058");
    // Without a date the server's year counts.
    EXPECT_EQ(tag({}, "3301", "__/__/____"), "0001");
}

TEST_F(PropertyNumberTest, TakingTheProposedNumberMovesTheCountAndTheNextProposal)
{
    format({ "1", "3", "6" });
    gPadPropertySeries = true;
    clsAssetManager am;
    EXPECT_EQ(am.GenerateItemTag("105", "", "03/15/2023", "", ""), "105-2023-00042");
    EXPECT_EQ(am.GenerateItemTag("105", "", "03/15/2023", "", ""), "105-2023-00042"); // not reserved
    EXPECT_EQ(am.IncDecreSeries("I", "105"), 42);
    EXPECT_EQ(count(), "42");
    EXPECT_EQ(am.GenerateItemTag("105", "", "03/15/2023", "", ""), "105-2023-00043");
    EXPECT_EQ(am.IncDecreSeries("D", "105"), 41);
    conn().execute("UPDATE tbFACategory SET PropertyCount = NULL");
    // The account is trimmed before its row is looked up, and the NULL count is taken as 0, so the
    // increase returns 1.
    EXPECT_EQ(am.IncDecreSeries("I", " 105 "), 1);
}

TEST_F(PropertyNumberTest, AProposalTakenMeanwhileByAnotherWorkstationIsNotIssuedTwice)
{
    format({ "1", "6" });
    clsAssetManager am;
    EXPECT_EQ(am.GenerateItemTag("105", "", "", "", ""), "105-42");
    // Another workstation takes 42 first.
    auto other = database().openAnother();
    other->execute("UPDATE tbFACategory SET PropertyCount = PropertyCount + 1 WHERE CategoryID = '105'");
    conn().beginTrans();
    // The proposal was 42, but the stored count has meanwhile reached 42 and the next step would
    // give 43. IncDecreSeries throws instead of returning a number that differs from the proposed
    // one, and the rollback leaves the other workstation's count in place.
    EXPECT_THROW(am.IncDecreSeries("I", "105"), db::DbError);
    conn().rollbackTrans();
    EXPECT_EQ(count(), "42");
    // Generated again, the number is the next free one, and taking it succeeds.
    conn().beginTrans();
    EXPECT_EQ(am.GenerateItemTag("105", "", "", "", ""), "105-43");
    EXPECT_EQ(am.IncDecreSeries("I", "105"), 43);
    conn().commitTrans();
    // A number built on an override is not tied to the count.
    EXPECT_EQ(am.GenerateItemTag("105", "", "", "587", ""), "105-587");
    other->execute("UPDATE tbFACategory SET PropertyCount = PropertyCount + 1 WHERE CategoryID = '105'");
    // The count was 43 and the other workstation made it 44, so this step gives 45 without an
    // error.
    EXPECT_EQ(am.IncDecreSeries("I", "105"), 45);
}

// Register-wide and yearly series are counted, not reserved: two workstations
// posting at once can compute the same number. The register refuses the
// second one inside its transaction.
TEST_F(PropertyNumberTest, ASecondPostingOfTheSamePropertyNumberIsRefused)
{
    // The insert is handed over as a callback, so writePropertyNumber can tie it to the duplicate
    // check. The original variant is bound in the insert, while the check receives its text, which
    // is empty for a null value.
    auto post = [](db::Connection& c, const QString& record, const QVariant& propNum) {
        numberseries::writePropertyNumber(c, propNum.toString(), [&] {
            c.execute("INSERT INTO tbFAAssetManager (RecordNumber, ItemID, PropNum) VALUES (?, 'I1', ?)", { record, propNum });
        });
    };
    {
        db::Transaction t(conn());
        post(conn(), "R1", "105-2026-00042");
        t.commit();
    }
    auto other = database().openAnother();
    db::Transaction t(*other);
    try {
        post(*other, "R2", "105-2026-00042");
        ADD_FAILURE() << "a duplicate property number was stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "The property number 105-2026-00042 is already in the register. "
                               "Please generate the property number again.");
    }
    // The workstation's transaction is still usable and rolls back as a whole.
    post(*other, "R3", "105-2026-00043");
    t.rollback();
    // Only R1 remains: R2 was refused and R3 went with the rollback.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum LIKE '105-2026-%'"), "1");

    // Assets not numbered yet may be many.
    db::Transaction blank(conn());
    // Empty text, spaces and null strings all count as not numbered, so none of them collides with
    // another.
    const QVariantList none{ "", "  ", "", QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QString)) };
    for (int i = 0; i < none.size(); ++i)
        post(conn(), QStringLiteral("B%1").arg(i), none[i]);
    blank.commit();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE RecordNumber LIKE 'B%'"), "5");
    // Outside a posting transaction nothing is written.
    EXPECT_THROW(post(conn(), "R9", "105-2026-00099"), db::DbError);
}

TEST_F(PropertyNumberTest, AnUnreadableDateFailsOnlyWhenTheYearOrMonthIsUsed)
{
    format({ "1", "6" });
    EXPECT_EQ(tag("", "", "__/__/____"), "105-42");
    format({ "3", "6" });
    // The empty date mask is an error for the year field, although the yearly series accepts it
    // and uses the server's year.
    EXPECT_THROW(tag("", "", "__/__/____"), vb::VbError);
    EXPECT_EQ(tag("", "", "12/01/2024"), "2024-42");
    // Without the series field the number is the month alone, filled up to two digits.
    format({ "4" });
    EXPECT_EQ(tag("", "", "2/7/2024"), "02");
}

TEST_F(PropertyNumberTest, TheFieldPickListOfTheFormatEditor)
{
    QStringList rows;
    QString caption;
    // The handler has to be registered before the search is called, because the search opens the
    // window modally and returns only after it is closed.
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        caption = f->lblSTitle->text();
        rows = testsupport::gridRows(f->grdDispWindow);
        testsupport::doubleClickRow(f->grdDispWindow, 1);
    });
    clsAssetManager am;
    EXPECT_EQ(am.searchPropertyTagFormats("MONTH"), "True");
    EXPECT_EQ(caption, "List of Property Tag Fields");
    EXPECT_EQ(rows, QStringList{ "4|MONTH ACQUIRED|" });
    EXPECT_EQ(am.Code, "4");

    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        rows = testsupport::gridRows(static_cast<frmSearch_One*>(w)->grdDispWindow);
        testsupport::clickAtCentre(static_cast<frmSearch_One*>(w)->cmdCancel);
    });
    // Cancelling also empties Code, so the 4 picked before cannot be mistaken for a new choice.
    EXPECT_EQ(am.searchPropertyTagFormats(""), "False");
    EXPECT_EQ(rows.size(), 7);
    EXPECT_EQ(am.Code, "");
}

TEST_F(PropertyNumberTest, MaintenanceIntervalTexts)
{
    clsAssetManager am;
    EXPECT_EQ(am.getMaintenanceSequence(0), "MONTHLY");
    EXPECT_EQ(am.getMaintenanceSequence(1), "YEARLY");
    EXPECT_EQ(am.getMaintenanceSequence(2), "OTHER");
    EXPECT_EQ(am.getMaintenanceSequence(3), "");
    EXPECT_EQ(am.getMaintenanceSequence(-1), "");
}

} // namespace
