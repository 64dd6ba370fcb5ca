/*
 * Lists inspection and acceptance reports by number, date, department and supplier, and turns the
 * chosen one into single units in the asset register. A search lays out the grid again and then
 * fills it, and posting takes the report number from the current grid row. Each line of that
 * report is split into units, and every unit is saved in a transaction of its own, so a failure
 * costs one unit and not the whole report. Before a unit is added, the units already registered
 * are counted against what the report holds, which lets a partly posted report be posted again
 * without doubling. The list is read again after each posting.
 */
#include "assets/posting/frmIARAcknowledgement.h"

#include "assets/posting/iar_data.h"
#include "assets/posting/register_data.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Only builds the form: it creates the widgets, arranges them and connects the buttons. No data is
// read here; that waits for Form_Load.
frmIARAcknowledgement::frmIARAcknowledgement(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmIARAcknowledgement"));
    setCaption(QStringLiteral("IAR Acknowledgement"));
    RA_NAMED(lblHeading, QLabel, this)->setText(QStringLiteral("ACKNOWLEDGEMENT : INSPECTION & ACCEPTANCE REPORT"));
    // With a fixed text format QLabel does not try to guess whether the heading is rich text.
    lblHeading->setTextFormat(Qt::PlainText);
    QFont big = lblHeading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    lblHeading->setFont(big);

    RA_NAMED(fraSearch, QGroupBox, this)->setTitle(QStringLiteral("SEARCH ENTRY"));
    RA_NAMED(txtRRNumber, QLineEdit, fraSearch);
    RA_NAMED(dtpTransDate, controls::DTPicker, fraSearch)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(txtDeptID, QLineEdit, fraSearch);
    // The descriptions cannot be typed into. They are filled by the search buttons, while the
    // codes beside them are what the list is filtered by.
    RA_NAMED(txtDeptDescription, QLineEdit, fraSearch)->setEnabled(false);
    RA_NAMED(cmdSearchDepartment, QPushButton, fraSearch)->setText(QStringLiteral("..."));
    RA_NAMED(txtSupllierId, QLineEdit, fraSearch);
    RA_NAMED(txtSupplierDescription, QLineEdit, fraSearch)->setEnabled(false);
    RA_NAMED(cmdSupplierSearch, QPushButton, fraSearch)->setText(QStringLiteral("..."));
    RA_NAMED(cmdSearchRRList, QPushButton, fraSearch)->setText(QStringLiteral("&Search"));
    for (QPushButton* b : { cmdSearchDepartment, cmdSupplierSearch })
        b->setFixedWidth(28);
    auto* g = new QGridLayout(fraSearch);
    g->addWidget(new QLabel(QStringLiteral("Receiving # :"), fraSearch), 0, 0);
    g->addWidget(txtRRNumber, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Trans. Date :"), fraSearch), 0, 3);
    g->addWidget(dtpTransDate, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Department :"), fraSearch), 1, 0);
    g->addWidget(txtDeptID, 1, 1);
    g->addWidget(cmdSearchDepartment, 1, 2);
    g->addWidget(txtDeptDescription, 1, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Supplier :"), fraSearch), 2, 0);
    g->addWidget(txtSupllierId, 2, 1);
    g->addWidget(cmdSupplierSearch, 2, 2);
    g->addWidget(txtSupplierDescription, 2, 3, 1, 2);
    g->addWidget(cmdSearchRRList, 2, 5);
    g->setColumnStretch(3, 1);

    RA_NAMED(grdIARList, controls::FlexGrid, this);
    grdIARList->setMinimumSize(760, 260);
    RA_NAMED(cmdAction0, QPushButton, this)->setText(QStringLiteral("&Post"));
    // The same number is passed to cmdAction_Click by the connection below, where 0 posts and 1
    // closes.
    cmdAction0->setProperty("index", 0);
    markSaving(cmdAction0);
    RA_NAMED(cmdAction1, QPushButton, this)->setText(QStringLiteral("&Close"));
    cmdAction1->setProperty("index", 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAction0);
    buttons->addWidget(cmdAction1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblHeading);
    v->addWidget(fraSearch);
    // The stretch factor gives the grid the spare height when the window grows.
    v->addWidget(grdIARList, 1);
    v->addLayout(buttons);

    // The lambdas drop the checked argument of the clicked signal, and passing this as the context
    // ends each connection when the form is destroyed.
    connect(cmdSearchDepartment, &QPushButton::clicked, this, [this] { cmdSearchDepartment_Click(); });
    connect(cmdSupplierSearch, &QPushButton::clicked, this, [this] { cmdSupplierSearch_Click(); });
    connect(cmdSearchRRList, &QPushButton::clicked, this, [this] { cmdSearchRRList_Click(); });
    connect(cmdAction0, &QPushButton::clicked, this, [this] { cmdAction_Click(0); });
    connect(cmdAction1, &QPushButton::clicked, this, [this] { cmdAction_Click(1); });
}

// The order matters: the date is one of the filters LoadIARList reads, and the grid needs its
// columns and first free row before anything is written into it.
void frmIARAcknowledgement::Form_Load()
{
    dtpTransDate->setValue(QDate::currentDate());
    InitializeIARGrid();
    LoadIARList();
}

// Brings the grid back to its headings and one blank row. It has to run before every load, because
// LoadIARList writes from row 1 on and does not remove older rows.
void frmIARAcknowledgement::InitializeIARGrid()
{
    grdIARList->Clear();
    grdIARList->setFixedRows(1);
    grdIARList->setFixedCols(1);
    grdIARList->setCols(6);
    grdIARList->setRows(2);
    // The bars separate the columns and "<" aligns a column to the left. The headings, the column
    // count of 6 and the six widths below must be changed together.
    grdIARList->setFormatString(QStringLiteral("<|<RR Number|<Trans. Date|<PO Number|<Department|<Supplier"));
    const double widths[] = { 300, 1100, 2000, 1800, 3000, 3300 };
    for (int c = 0; c < 6; ++c)
        grdIARList->setColWidth(c, widths[c]);
}

// Passes the four search values on as they stand, blank ones included. On a failure the message is
// shown and the rows written so far stay in the grid.
void frmIARAcknowledgement::LoadIARList()
{
    try {
        db::Recordset rs = posting::loadIarList(
            *gConn, { dtpTransDate->Value(), txtRRNumber->text(), txtDeptID->text(), txtSupllierId->text() });
        // Row 0 holds the headings, so the records start at row 1, and the same counter is the
        // line number shown in the first column.
        for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
            grdIARList->setTextMatrix(i, 0, QString::number(i));
            grdIARList->setTextMatrix(i, 1, NullToEmpty(rs.field(QStringLiteral("RRNumber"))));
            const QDateTime when = rs.field(QStringLiteral("TransDate")).toDateTime();
            // A value that cannot be read as a date and time is shown as its stored text, so the
            // user still sees what is there.
            grdIARList->setTextMatrix(i, 2, when.isValid() ? vb::GeneralDate(when) : NullToEmpty(rs.field(QStringLiteral("TransDate"))));
            grdIARList->setTextMatrix(i, 3, NullToEmpty(rs.field(QStringLiteral("PONumber"))));
            grdIARList->setTextMatrix(i, 4, NullToEmpty(rs.field(QStringLiteral("Location"))));
            grdIARList->setTextMatrix(i, 5, NullToEmpty(rs.field(QStringLiteral("SupplierName"))));
            // Adds the place for the next record after each one written. Three records leave five
            // rows: the headings, the three records and one blank row at the end.
            grdIARList->setRows(grdIARList->Rows() + 1);
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Starts the search from the code typed so far. A choice fills code and description together and
// moves on to the supplier; without a choice both are cleared, so a description never stays behind
// without its code.
void frmIARAcknowledgement::cmdSearchDepartment_Click()
{
    clsAssetManager am;
    if (am.BrowseDepartmentS(txtDeptID->text().trimmed(), gSetting16Value)) {
        txtDeptID->setText(am.Code);
        txtDeptDescription->setText(am.Description);
        txtSupllierId->setFocus();
    } else {
        txtDeptID->clear();
        txtDeptDescription->clear();
        txtDeptID->setFocus();
    }
}

// Works as the department search does, except that a choice moves the focus to the search button
// and a cancelled search leaves the focus alone.
void frmIARAcknowledgement::cmdSupplierSearch_Click()
{
    clsAssetManager am;
    if (am.BrowseSupplier(txtSupllierId->text().trimmed(), gSettingQSF)) {
        txtSupplierDescription->setText(am.Description);
        txtSupllierId->setText(am.Code);
        cmdSearchRRList->setFocus();
    } else {
        txtSupplierDescription->clear();
        txtSupllierId->clear();
    }
}

void frmIARAcknowledgement::cmdSearchRRList_Click()
{
    InitializeIARGrid();
    LoadIARList();
}

void frmIARAcknowledgement::cmdAction_Click(int index)
{
    if (index == 0)
        post();
    else
        Unload();
}

// Reads the lines of the chosen report and calls NewItem once for each unit, so a line with a
// quantity of 3 makes three calls. It opens no transaction around them, and units saved before a
// failure stay saved.
void frmIARAcknowledgement::post()
{
    const QString rr = grdIARList->TextMatrix(grdIARList->Row(), 1);
    // The blank row at the end of the grid has no report number, so posting from it does nothing.
    if (rr.isEmpty())
        return;
    try {
        db::Recordset rs = posting::loadIarBreakdown(*gConn, rr);
        // Units per item, order and requisition that the report holds up to
        // the line: a line creates only the units not yet in the register.
        QHash<QString, qint64> target;
        for (; !rs.eof(); rs.moveNext()) {
            auto text = [&rs](const char* name) { return NullToEmpty(rs.field(QString::fromLatin1(name))); };
            auto date = [&rs](const char* name) {
                const QDate d = rs.field(QString::fromLatin1(name)).toDate();
                return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : NullToEmpty(rs.field(QString::fromLatin1(name)));
            };
            // A missing quantity is read as 0, and the line is then passed over by the check
            // below.
            const qint64 quantity = rs.field(QStringLiteral("Quantity")).toLongLong(0);
            // Trimmed because these four values form the key of the count; stray blanks would
            // split one group of units into two.
            QString caNum = text("CANum").trimmed(), poNum = text("POSequence").trimmed(),
                    rivNum = text("RIVSequence").trimmed(), itemId = text("ItemID").trimmed();
            QString warrantyStart = date("WarrantyStart"), warrantyEnd = date("WarrantyEnd"), acquired = date("DRDate");
            QString requested = text("requestedItem"), emp = text("EmpID"), dept = text("DeptId"),
                    supplier = text("Supplier"), invoice = text("IVNum");
            // The control character between the parts keeps different combinations apart: without
            // it "A1" and "2" would give the same key as "A" and "12".
            const QString key = caNum + QChar(1) + itemId + QChar(1) + poNum + QChar(1) + rivNum;
            if (quantity <= 0)
                continue;
            // The target grows over lines with the same key. Two lines of 3 and 2 give targets of
            // 3 and then 5. If 4 units are already registered, the first line adds none, and the
            // second adds one and stops at 5.
            target[key] += quantity;
            for (qint64 u = 0; u < quantity; ++u) {
                // NewItem takes these by reference and so needs variables, but it ignores their
                // values; one call stands for one unit.
                std::int16_t one = 1, zero = 0, notPosted = 0;
                // A result of false means that NewItem has already shown the error. The loop then
                // goes on with the next unit.
                if (!NewItem(caNum, poNum, rivNum, itemId, one, zero, notPosted, warrantyStart, warrantyEnd, acquired,
                             requested, emp, dept, supplier, invoice, target[key]))
                    ui::MsgBox(QStringLiteral("Please contact EDP for assistance."), ui::vbCritical, caption());
            }
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
    // Done after a failure as well, since some units may have been saved before it.
    cmdSearchRRList_Click();
}

// Saves one unit, or finds that none is needed. It returns true also when the target is already
// reached or the item has no account code; false is kept for an exception, which has been shown by
// then. A negative target turns the count check off.
bool frmIARAcknowledgement::NewItem(QString& strCanum, QString& strPOnum, QString& strRIVNum, QString& strItemId,
                                    std::int16_t& intQuantity, std::int16_t& intCacelled, std::int16_t& intPosted,
                                    QString& strWarrantyStart, QString& strWarrantyEnd, QString& strDateAcquired,
                                    QString& strRequestedItem, QString& AcctEmployee, QString& AcctDepartment,
                                    QString& strSupplierID, QString& strINvoice, qint64 target)
{
    Q_UNUSED(intQuantity);
    Q_UNUSED(intCacelled);
    Q_UNUSED(intPosted);
    // The members are filled by position, and nearly all of them are text, so two values swapped
    // here would still compile.
    const posting::IarUnit unit{ strCanum, strPOnum, strRIVNum, strItemId, strWarrantyStart, strWarrantyEnd, strDateAcquired,
                                 strRequestedItem, AcctEmployee, AcctDepartment, strSupplierID, strINvoice };
    try {
        db::Transaction tx(*gConn);
        // Drawing the number waits for any other workstation inserting a
        // unit; the count read after it sees that unit.
        const QString record = QString::number(posting::takeRecordNumber(*gConn));
        // Reaching the target counts as success, so posting the same report twice stays silent and
        // adds nothing.
        if (target >= 0 && posting::registeredUnits(*gConn, unit) >= target) {
            tx.rollback();
            return true;
        }
        const QString account = posting::storeAccountCode(*gConn, strItemId);
        // The item cannot be tagged without an account. The user is told here and the result is
        // true, which keeps post() from adding its general message; the message comes again for
        // each further unit of that item.
        if (account.isEmpty()) {
            tx.rollback();
            ui::MsgBox(QStringLiteral("Account code not found.Item:") + strItemId, ui::vbOKOnly);
            return true;
        }
        clsAssetManager am;
        const QString propNum = am.GenerateItemTag(account, AcctDepartment, strDateAcquired, QString(), strItemId);
        // A blank number must not reach the register. The exception leaves the transaction without
        // a commit and goes to the handler below, which names the item to the user.
        if (propNum.trimmed().isEmpty())
            throw std::runtime_error("No property number could be built for item " + strItemId.toStdString() + ".");
        if (posting::propertyNumberTaken(*gConn, propNum, record))
            throw std::runtime_error("Property number " + propNum.toStdString() + " is already in the register.");
        // The series moves on only after the number was built and found free, and before the next
        // unit asks for its own.
        am.IncDecreSeries(QStringLiteral("I"), posting::storeAccountCode(*gConn, strItemId));
        posting::insertIarUnit(*gConn, record, propNum, unit);
        // When the connection is lost during the commit, the unit is looked for by its record
        // number and property number together.
        tx.commit([&](db::Connection& c) { return posting::iarUnitSaved(c, record, propNum); });
        return true;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbOKOnly);
        return false;
    }
}
