/*
 * Lists the assets of a search with their present status, lets the user pick a new status per row,
 * and saves the picks together. The grid itself holds the pending work: gridAsset_Browse writes a
 * code and its description into the last two columns, and cmdSave_Click collects the rows where a
 * code stands. After a successful save the grid is set up again and reloaded from the database.
 * The nine search fields feed both the list and the printed count sheet, so they must be set
 * before the window is shown.
 */
#include "assets/tools/frmAssetStatus.h"

#include "assets/tools/tools_data.h"
#include "assets/tools/tools_window.h"
#include "controls/cpvbutton.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "lookups/ctlGrid.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A new window for each opening, modal, with the browser's nine values.
const openers::Registrar opener(QStringLiteral("frmAssetStatus"), [](const QVariantMap& args) {
    frmAssetStatus f;
    f.itemCode = args.value(QStringLiteral("itemCode")).toString();
    f.AccountCode = args.value(QStringLiteral("AccountCode")).toString();
    f.MajorCode = args.value(QStringLiteral("MajorCode")).toString();
    f.DeptId = args.value(QStringLiteral("DeptId")).toString();
    f.SearchLimit = args.value(QStringLiteral("SearchLimit")).toString();
    f.SortField = args.value(QStringLiteral("SortField")).toString();
    f.SortMode = args.value(QStringLiteral("SortMode")).toString();
    f.condition = args.value(QStringLiteral("condition")).toString();
    f.EmpID = args.value(QStringLiteral("EmpID")).toString();
    f.showModal();
});

// One grid column. A null field marks a column that no recordset value fills.
struct StatusColumn {
    const char* heading;
    int width;
    const char* field;
};
// The position in this table is the grid's column number, and the code below uses those numbers
// directly: 1 is the property number, 9 the chosen code, 10 its description. Entries 1 to 8 need a
// field name because LoadStatusList reads each of them from the recordset.
const StatusColumn kColumns[] = {
    { "", 150, nullptr },
    { "Property#", 2000, "PropertyNumber" },
    { "Dept ID", 0, "DeptId" },
    { "Department", 2500, "department" },
    { "Emp ID", 0, "EmpID" },
    { "Employee", 0, "Employee" },
    { "ItemID", 0, "ItemID" },
    { "Item Name", 3500, "ItemName" },
    { "OLD STATUS", 2000, "FAStatus" },
    { "New Stat ID", 0, nullptr },
    { ">>NEW STATUS<<", 2000, nullptr },
};

} // namespace

frmAssetStatus::frmAssetStatus(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetStatus"));
    RA_NAMED(Frame2, QFrame, this);
    registertools::heading(RA_NAMED(Label4, QLabel, Frame2), QStringLiteral("Asset Status for Inventory Count"));
    RA_NAMED(gridAsset, ctlGrid, this);
    RA_NAMED(cpvButton1, controls::cpvButton, this)->setText(QStringLiteral("Print Report"));
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("Save"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Close"));

    auto* header = new QHBoxLayout(Frame2);
    header->addWidget(Label4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cpvButton1);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame2);
    main->addWidget(gridAsset, 1);
    main->addLayout(buttons);
    resize(ui::twipsToPixelsX(11500), ui::twipsToPixelsY(7500));

    connect(cmdSave, &QPushButton::clicked, this, &frmAssetStatus::cmdSave_Click);
    connect(cpvButton1, &QPushButton::clicked, this, &frmAssetStatus::cpvButton1_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(gridAsset, &ctlGrid::Browse, this, &frmAssetStatus::gridAsset_Browse);
}

// The order matters: SetupStatusGrid sets the grid to two rows and blanks row 1, so running it
// second would destroy the loaded list.
void frmAssetStatus::Form_Load()
{
    SetupStatusGrid();
    LoadStatusList();
}

void frmAssetStatus::SetupStatusGrid()
{
    // Row 0 carries the headings and row 1 stays blank until records arrive.
    gridAsset->setRows(2);
    gridAsset->setCols(11);
    for (int c = 0; c < 11; ++c) {
        gridAsset->SetText(1, c, QString());
        gridAsset->SetText(0, c, QString::fromLatin1(kColumns[c].heading));
        gridAsset->SetColWidth(c, kColumns[c].width);
    }
    // Column 10 is the one opened for browsing, while 1 to 9 are locked. The code in column 9
    // therefore changes through gridAsset_Browse, which writes it together with its description.
    gridAsset->SetColumnBrowse(10, true);
    for (int c = 1; c <= 9; ++c) {
        gridAsset->SetColumnLock(c, true);
        gridAsset->SetAlignment(c, 1);
    }
}

void frmAssetStatus::LoadStatusList()
{
    try {
        // The nine values go by position and are all QStrings, so the compiler would not notice
        // two of them swapped.
        const db::Recordset rs = registertools::loadStatusList(
            *gConn, { itemCode, AccountCode, MajorCode, DeptId, EmpID, SearchLimit, SortField, SortMode, condition });
        if (!rs.isOpen() || rs.recordCount() == 0)
            return;
        // Any number of rows: the count is not held in 16 bits.
        const int n = rs.recordCount();
        // One row more than the records, for the headings: 3 records give 4 rows, with data in
        // rows 1 to 3.
        gridAsset->setRows(n + 1);
        int r = 1;
        for (db::Recordset it = rs; !it.eof(); it.moveNext(), ++r) {
            for (int c = 1; c <= 8; ++c)
                gridAsset->SetText(r, c, it.text(QString::fromLatin1(kColumns[c].field)));
            // Both cells must start empty, because cmdSave_Click takes any code in column 9 for a
            // pending choice.
            gridAsset->SetText(r, 9, QString());
            gridAsset->SetText(r, 10, QString());
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetStatus::gridAsset_Browse()
{
    const int r = gridAsset->Row();
    // Row 0 holds the headings and must not receive a status.
    if (r < 1 || r >= gridAsset->Rows())
        return;
    clsAssetManager look;
    if (look.BrowseAssetStatus(QString())) {
        gridAsset->SetText(r, 9, look.Code);
        gridAsset->SetText(r, 10, look.Description);
    } else {
        // Leaving the status list without a choice withdraws an earlier one: with column 9 empty,
        // the save passes over this row.
        gridAsset->SetText(r, 9, QString());
        gridAsset->SetText(r, 10, QString());
    }
}

void frmAssetStatus::cmdSave_Click()
{
    // Every pending choice in one transaction: a failure changes no asset and
    // keeps the choices in the grid.
    try {
        // Opened before the first update so that the updates share it. The return for "nothing
        // chosen" and a thrown exception both leave this scope without reaching commit.
        db::Transaction t(*gConn);
        QString last;
        int changed = 0;
        QList<QPair<QString, QString>> chosen;
        for (int r = 1; r < gridAsset->Rows(); ++r) {
            const QString code = gridAsset->GetText(r, 9).trimmed();
            const QString number = gridAsset->GetText(r, 1).trimmed();
            // Skips rows without a choice, and also the blank row of an empty list, which has no
            // property number.
            if (code.isEmpty() || number.isEmpty())
                continue;
            // Overwritten on each pass, so the log entry below carries the text returned for the
            // last changed row; after three updates it is the third one's.
            last = registertools::updateAssetStatus(*gConn, number, code);
            chosen.append({ number, code });
            ++changed;
        }
        if (changed == 0) {
            ui::MsgBox(QStringLiteral("No status was chosen; nothing was changed."), ui::vbInformation, caption());
            return;
        }
        // Called before the commit, so an exception here still ends in the catch with nothing
        // committed.
        SaveUserLog(QStringLiteral("Updated Asset Status. (") + last + QStringLiteral(")"));
        // The check given to commit answers true only if every recorded pair is found through the
        // connection it receives; with two pairs and one missing it answers false. It refers to
        // chosen, which therefore has to outlive the call.
        t.commit([&chosen](db::Connection& c) {
            return std::all_of(chosen.cbegin(), chosen.cend(),
                               [&c](const auto& p) { return registertools::hasAssetStatus(c, p.first, p.second); });
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // Returns before the reload below, which would wipe the pending choices.
        return;
    }
    ui::MsgBox(QStringLiteral("Masterfile status updated."), ui::vbInformation, caption());
    // The reload shows the saved status as the old one and empties the pending columns, so
    // pressing Save again finds nothing to change.
    SetupStatusGrid();
    LoadStatusList();
}

void frmAssetStatus::cpvButton1_Click()
{
    // The report takes its values by position: two heading texts, the nine search values in the
    // order LoadStatusList uses, then three empty texts. It is given the search and not the grid,
    // so choices not yet saved are not passed to it.
    const QVariantList values{ gCompanyName.toUpper(), gHospAddress, itemCode.trimmed(), AccountCode.trimmed(),
                               MajorCode.trimmed(), DeptId.trimmed(), EmpID.trimmed(), SearchLimit.trimmed(),
                               SortField.trimmed(), SortMode.trimmed(), condition, QString(), QString(), QString() };
    ReportOutput how;
    how.caption = QStringLiteral("Asset Count Sheet");
    how.exportQuestion = true;
    try {
        OutputReport(QStringLiteral("AssetStatus.rpt"), values, how);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}
