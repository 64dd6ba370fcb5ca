/*
 * Prepares a seeded database, the program's globals and a fixed clock before each test, and drives
 * the requisition entry window as a user would, by filling boxes and clicking buttons. The helpers
 * build on one another: saveNew opens the window, adds its lines, saves, and reads the new number
 * back from the header table. Answers to questions and picks are queued before the click that
 * calls for them, because the click itself runs the window's code.
 */
#pragma once
// A small hospital for the requisition windows: employees E001 (RADIOLOGY)
// and E002 (PHARMACY), two items with their units, the user's access codes,
// the log-on date 12/21/26 and the server's clock on that day.
#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "procurement/requisitions/frmRIVDetail.h"
#include "support/reopen.h"
#include "support/db_fixture.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class RequisitionTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Connection& c = conn();
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E001', 'DELA CRUZ', 'JUAN', 'M', '1', 'D01')");
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E002', 'SANTOS', 'MARIA', 'L', '1', 'D02')");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D01', 'RADIOLOGY', 'E001', 1)");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D02', 'PHARMACY', NULL, 1)");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('2', 'BOX', 1)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost) "
                  "VALUES ('1', 'X-RAY MACHINE', '500mA', '1', '1', 1, 100000)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost) "
                  "VALUES ('4', 'MONITOR', '17 inch', '2', '1', 1, 250)");
        // Rights are granted here so that a test can take one away by setting its row to '0'
        // before it opens a window.
        for (const char* code : { "1", "8", "23", "24", "25", "26", "33" })
            c.execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', ?, '1')", { QString::fromLatin1(code) });
        gEmployeeCode = QStringLiteral("E001");
        gServerDate = QStringLiteral("12/21/26");
        gServerDate2 = gServerDate;
        // With these settings the first number saved is PRS-26-00001: the prefix, the separator, a
        // two-digit year and the count.
        gRIVPrefix = QStringLiteral("PRS");
        gPrefixSeparator = QStringLiteral("-");
        gDocNoWithYear = true;
        gYearLength = 2;
        gDocNoWithMonth = false;
        // Must stay on the same day as gServerDate; the tests expect 12/21/2026 as the requisition
        // date and a PostedDate that begins 2026-12-21.
        c.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    }

    frmRIVDetail& entry() { return frmRIVDetail::instance(); }
    // The entry window loaded as its openers leave it before showing it.
    frmRIVDetail& openEntry(const QString& action, const QString& number = {})
    {
        frmRIVDetail& f = testsupport::reopened<frmRIVDetail>();
        // Set before ensureLoaded, so that the load already finds them.
        f.action = action;
        f.PRSNum = number;
        f.ensureLoaded();
        f.show();
        return f;
    }
    // Picks an item from the master file and adds it with that quantity.
    void addLine(frmRIVDetail& f, const QString& item, const QString& quantity, const QString& unitCost = {})
    {
        testsupport::answerNextPick(item);
        testsupport::clickAtCentre(f.cmdItem);
        f.txtQuantity->setText(quantity);
        // A null cost keeps the price the window filled in; an empty string that is not null would
        // overwrite it.
        if (!unitCost.isNull())
            f.txtUnitCost->setText(unitCost);
        testsupport::clickAtCentre(f.cmdAdd);
    }
    // Answers the save question with Yes and saves.
    void save(frmRIVDetail& f)
    {
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
    }
    // A requisition saved through the window; its number.
    QString saveNew(const QStringList& items = { QStringLiteral("X-RAY MACHINE") })
    {
        frmRIVDetail& f = openEntry(QStringLiteral("ADD"));
        for (const QString& i : items)
            addLine(f, i, QStringLiteral("2"));
        save(f);
        // MAX compares text. It finds the new number because prefix and year are equal and the
        // count is padded with zeros.
        return valueOf("SELECT MAX(RIVNum) FROM tbFARIVHeader");
    }
    QString picturePath(const QString& name) const
    {
        // Falls back to the test's temporary folder when the variable is not set; mkpath accepts a
        // folder that already exists.
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }
};
