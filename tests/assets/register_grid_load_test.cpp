// The register browser's search fills its grid with the rows as the engine
// steps them: every cell shows the text the list's result set gives it, on
// either engine, whatever the text (NULL, empty, an apostrophe, twenty
// digits, non-ASCII), and a second search shows only its own rows and marks.
#include "assets/register/frmAssetManager.h"
#include "assets/register_browser_fixture.h"
#include "controls/flexgrid.h"
#include "db/procedures.h"
#include "db/dberror.h"
#include "db/rowsource.h"
#include "support/scoped.h"
#include "support/db_fixture.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QLabel>

namespace {

using testsupport::RegisterBrowserTest;

const QString kList = QStringLiteral("spFA_Load_AssetManagerList");

class RegisterGridLoadTest : public RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, ItemType, Active) "
                 "VALUES ('400', 'CAF\xc3\x89 \xe2\x80\x93 TROLLEY', '', '1204', '00002', '1', 1)",
                 "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, Cancelled, DeptID, UnitCost, "
                 "DateAcquired, CANum, PONum, IVNum, FAStat) VALUES ('6', '1204-2023-0011', '400', 1, 0, '0301', "
                 "12.5, '2023-01-31', '', NULL, '12345678901234567890', '2')",
             })
            conn().execute(QString::fromUtf8(sql));
    }

    // Every cell of the grid, heading row included, by row.
    static QList<QStringList> cells(const controls::FlexGrid& g)
    {
        QList<QStringList> out;
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g.Cols(); ++c)
                row << g.TextMatrix(r, c);
            out << row;
        }
        return out;
    }
    static QList<QColor> marks(const controls::FlexGrid& g)
    {
        QList<QColor> out;
        for (int r = 1; r < g.Rows(); ++r)
            out << g.CellBackColor(r, 0);
        return out;
    }
};

TEST_F(RegisterGridLoadTest, EveryCellShowsTheTextOfTheListsResultSet)
{
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    const controls::FlexGrid& g = *f.gridDepartment;
    ASSERT_EQ(g.Rows(), 5);
    const QList<QStringList> streamed = cells(g);
    const QList<QColor> streamedMarks = marks(g);
    const int current = g.Row();

    // The texts that are easy to lose on the way.
    EXPECT_EQ(g.TextMatrix(4, 3), QString::fromUtf8("CAF\u00c9 \u2013 TROLLEY"));
    EXPECT_EQ(g.TextMatrix(4, 12), "");       // CANum ''
    EXPECT_EQ(g.TextMatrix(4, 13), "");       // PONum NULL
    EXPECT_EQ(g.TextMatrix(4, 21), "12345678901234567890");
    EXPECT_EQ(g.TextMatrix(4, 5), "01/31/2023");
    EXPECT_EQ(g.TextMatrix(3, 3), "O'BRIEN CHAIR");
    EXPECT_EQ(g.TextMatrix(1, 18), "1");
    EXPECT_EQ(g.TextMatrix(1, 22), "2015-01-10"); // a date column without a format
    EXPECT_EQ(f.lblCount->text(), "Asset Count : 4");

    // The same search through the list's result set, as the grid was filled
    // from it before: the procedure is made to answer with its result set
    // whatever its caller takes.
    {
        const testsupport::ReplacedProcedure wholeSet(kList, [](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) {
            return original(c, db::ProcArgs(a.values()));
        });
        testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    }
    EXPECT_EQ(cells(g), streamed);
    EXPECT_EQ(marks(g), streamedMarks);
    EXPECT_EQ(g.Row(), current);
}

TEST_F(RegisterGridLoadTest, ASecondSearchShowsOnlyItsRowsAndTheirMarks)
{
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    controls::FlexGrid& g = *f.gridDepartment;
    ASSERT_EQ(g.Rows(), 5);
    g.setCellBackColor(2, 3, Qt::yellow);
    f.SortGridByColumn(3);

    // Only the x-ray machine: the fully depreciated one.
    f.DeptId = QStringLiteral("0203");
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "1061-2015-0001");
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    EXPECT_EQ(g.CellBackColor(1, 0), QColor(0x00, 0x40, 0x00));
    EXPECT_FALSE(g.CellBackColor(1, 3).isValid());
    EXPECT_EQ(f.lblCount->text(), "Asset Count : 1");

    // Back to every asset, sorted again by the caption.
    f.DeptId.clear();
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    ASSERT_EQ(g.Rows(), 5);
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_FALSE(g.CellBackColor(r, 3).isValid()) << "row " << r;
    f.SortGridByColumn(3);
    QStringList names;
    for (int r = 1; r < g.Rows(); ++r)
        names << g.TextMatrix(r, 3);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_TRUE(names == sorted || names == QStringList(sorted.rbegin(), sorted.rend())) << names.join('|').toStdString();
    // The marks went with their rows.
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(g.CellBackColor(r, 0) == QColor(0x00, 0x40, 0x00), g.TextMatrix(r, 18) == "1") << "row " << r;

    // A search that finds nothing keeps only the headings.
    f.DeptId = QStringLiteral("9999");
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_EQ(g.TextMatrix(0, 1), "Property Number");
    EXPECT_EQ(f.lblCount->text(), "Asset Count : 0");
}

// The engine failing halfway through a search: the message names the list,
// the grid is shown again with its headings and no row of either search.
TEST_F(RegisterGridLoadTest, ASearchThatFailsHalfwayLeavesTheHeadingsShown)
{
    frmAssetManager& f = open(QString());
    f.show();
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    controls::FlexGrid& g = *f.gridDepartment;
    ASSERT_EQ(g.Rows(), 5);
    {
        const testsupport::ReplacedProcedure lostMidway(kList, [](db::Connection&, const db::ProcArgs& a) -> db::Recordset {
            db::RowSink& sink = *a.sink();
            sink.begin({ QStringLiteral("PropertyNumber") });
            const db::TextCell cell{ "1204-2099-0001", 14, false };
            sink.row(&cell, 1);
            throw db::DbError(QStringLiteral("The connection was lost."));
        });
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    }
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "The connection was lost. Load Grid." });
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 1), "Property Number");
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_FALSE(g.CellBackColor(1, 0).isValid());

    // The next search fills it as before.
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 1), "1061-2015-0001");
}

// The procedure's rows reach a reader that takes them as they come also
// when a procedure answers only with a result set.
TEST_F(RegisterGridLoadTest, AProcedureThatAnswersWithASetStillReachesARowReader)
{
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
    const QVariantList args = call({});
    Collect streamed;
    db::readProcedure(conn(), kList, args, streamed);
    Collect fromSet;
    db::readRecordset(conn().callProcedure(kList, args), fromSet);
    EXPECT_TRUE(streamed.ended);
    EXPECT_TRUE(fromSet.ended);
    EXPECT_EQ(streamed.columns.size(), fromSet.columns.size());
    for (int i = 0; i < streamed.columns.size() && i < fromSet.columns.size(); ++i)
        EXPECT_EQ(streamed.columns[i].toLower(), fromSet.columns[i].toLower());
    ASSERT_EQ(streamed.rows.size(), 4);
    // Every column alike, the cost's decimal included.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < fromSet.columns.size(); ++c)
            EXPECT_EQ(streamed.rows[r][c], fromSet.rows[r][c]) << fromSet.columns[c].toStdString() << " row " << r;
    const auto column = [&](const char* name) {
        for (int i = 0; i < fromSet.columns.size(); ++i)
            if (fromSet.columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        ADD_FAILURE() << name << " is not a column";
        return 0;
    };
    EXPECT_EQ(streamed.rows[3][column("PONum")], "<null>");
    EXPECT_EQ(streamed.rows[3][column("CANum")], "");
    EXPECT_EQ(streamed.rows[3][column("Invoice")], "12345678901234567890");
}

} // namespace
