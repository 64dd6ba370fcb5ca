/*
 * Shows the rows of a caller's query as a list with check boxes and stores the checked ones for
 * the logged-on user. The caller fills the public fields first; Form_Load copies them into the
 * window, and Form_Activate names and sizes the columns. Both then run SearchList, as does typing
 * in the search box. The key filter and the textChanged handler share Kpressed, which marks a
 * change as typed. Save replaces the stored list in one transaction and then closes the window,
 * while cancelling clears the result fields before closing.
 */
#include "lookups/frmSelectItems.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "lookups/lookups_data.h"
#include "lookups/searchkeys.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A heading of blanks only becomes an empty one.
QString heading(const QString& h) { return h.trimmed().isEmpty() ? QString() : h; }

} // namespace

frmSelectItems::frmSelectItems(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectItems"));
    workingValues(Criteria);
    setCaption(QStringLiteral("Search Listing"));

    lblHospital = new QLabel(QStringLiteral("#Hospital#"), this);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    lblSTitle = new QLabel(QStringLiteral("Products"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    QFont titleFont = lblSTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblSTitle->setFont(titleFont);
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    lvwList = new QTreeWidget(fraDispWinFrame);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->setRootIsDecorated(false);
    lvwList->setUniformRowHeights(true);
    // The rows stay in the order the query returned them, and a click on a heading does nothing.
    lvwList->setSortingEnabled(false);
    lvwList->header()->setSectionsClickable(false);
    lblTotalCap = new QLabel(QStringLiteral("Total :"), this);
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    lblTotal = new QLabel(QStringLiteral("0"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    auto* helpIcon = new QLabel(this);
    helpIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    cmdSelect = new QPushButton(QStringLiteral("&Save"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    markSaving(cmdSelect);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdMaintenance = new QPushButton(QStringLiteral("&Maintenance"), this);
    cmdMaintenance->setObjectName(QStringLiteral("cmdMaintenance"));
    for (QPushButton* b : { cmdSelect, cmdCancel, cmdMaintenance }) {
        b->setAutoDefault(false); // Enter in the search box means nothing
        b->setDefault(false);
    }

    auto* lay = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(lblSTitle, 1);
    band->addWidget(lblHospital);
    lay->addLayout(band);
    lay->addWidget(txtSearchStr);
    auto* frameLay = new QVBoxLayout(fraDispWinFrame);
    frameLay->addWidget(lvwList);
    auto* totals = new QHBoxLayout;
    totals->addWidget(helpIcon);
    totals->addWidget(lblHelpTip);
    totals->addStretch(1);
    totals->addWidget(lblTotalCap);
    totals->addWidget(lblTotal);
    frameLay->addLayout(totals);
    lay->addWidget(fraDispWinFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdMaintenance);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    lay->addLayout(buttons);
    setMinimumSize(ui::twipsToPixelsX(7500), ui::twipsToPixelsY(5500));
    resize(ui::twipsToPixelsX(9000), ui::twipsToPixelsY(6500));

    txtSearchStr->installEventFilter(this);
    // Form_Load's setText can emit textChanged too. Kpressed is false then, so filling the box
    // from code starts no search of its own.
    connect(txtSearchStr, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Kpressed)
            return;
        // Criteria takes the typed text so that a later SearchList, as from Form_Activate, repeats
        // the same search. The flag is dropped afterwards, and the next change has to be typed
        // again to count.
        Criteria = text;
        SearchList();
        Kpressed = false;
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // The maintenance button does nothing.
}

void frmSelectItems::Form_Load()
{
    lblHospital->setText(gCompanyName);
    setCaption(SearchCaption);
    lblSTitle->setText(SearchCaption);
    txtSearchStr->setText(Criteria);
    // A ShowMain of blanks only counts as empty, so the button stays hidden.
    const bool maintenance = !ShowMain.trimmed().isEmpty();
    cmdMaintenance->setEnabled(maintenance);
    cmdMaintenance->setVisible(maintenance);
    SearchList();
}

void frmSelectItems::Form_Activate()
{
    // Taking the focus sends a FocusIn through eventFilter, which selects the text, so the first
    // character typed replaces it.
    txtSearchStr->setFocus();
    // buildColumns empties the list, so the search has to come after it.
    buildColumns();
    SearchList();
}

void frmSelectItems::buildColumns()
{
    lvwList->clear();
    lvwList->setColumnCount(6);
    lvwList->setHeaderLabels({ heading(HeadCol1), heading(HeadCol2), heading(HeadCol3), heading(HeadCol4),
                               heading(HeadCol5), heading(HeadCol6) });
    // The caller gives widths in twips, and the tree wants pixels. The order must match the
    // headings above: Col1 and HeadCol1 belong to list column 0.
    const std::int16_t widths[] = { Col1, Col2, Col3, Col4, Col5, Col6 };
    for (int c = 0; c < 6; ++c)
        lvwList->setColumnWidth(c, ui::twipsToPixelsX(widths[c]));
}

// Runs the query and rebuilds the list from its result. The old rows are cleared after the query
// has succeeded, so a failed search leaves the rows, the total and the Save button as they were.
void frmSelectItems::SearchList()
{
    if (!gConn)
        return;
    db::Recordset rs;
    try {
        rs = lookups::searchItemsForList(*gConn, { query, SearchType, Condition2, SearchOrder, CondParethesis }, Criteria);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error: ") + ui::failureText(e) + QStringLiteral(". Please contact IRM/EDP for assistance."),
                   ui::vbInformation);
        return;
    }

    lvwList->clear();
    // A search can run before buildColumns, as from Form_Load; column 0 must exist because it
    // carries the check box.
    if (lvwList->columnCount() < 1)
        lvwList->setColumnCount(1);
    const QColor dimmed = palette().color(QPalette::Disabled, QPalette::Text);
    // With ListCols 3 the fields Col1 to Col3 fill list columns 0 to 2. A value outside 2 to 6,
    // such as 0 or 7, fills just the first column.
    const int filled = (ListCols >= 2 && ListCols <= 6) ? ListCols : 1;
    int count = 0;
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        auto* item = new QTreeWidgetItem(lvwList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setText(0, rs.hasField(QStringLiteral("Col1")) ? rs.field(QStringLiteral("Col1")).text() : QString());
        // Field ColN belongs in list column N-1. A field the query does not return leaves its cell
        // empty.
        for (int col = 2; col <= filled; ++col) {
            const QString name = QStringLiteral("Col%1").arg(col);
            item->setText(col - 1, rs.hasField(name) ? rs.field(name).text() : QString());
        }
        // Col0 is not shown as text: it says whether the row starts checked. Without that field
        // the row starts unchecked. The check state must be set either way, because the tree draws
        // no box for an item that has none.
        const bool checked = rs.hasField(QStringLiteral("Col0")) && rs.field(QStringLiteral("Col0")).toBool();
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        for (int col = 0; col < lvwList->columnCount(); ++col)
            item->setForeground(col, dimmed);
        ++count;
    }
    lblTotal->setText(QString::number(count));
    // With no rows Save is disabled, so a search that finds nothing cannot empty the stored list.
    // Unchecking every row of a filled list and saving still does.
    cmdSelect->setEnabled(count > 0);
}

void frmSelectItems::save()
{
    if (!gConn)
        return;
    // The check box sits in column 0, but the code stored is the text of column 1, which comes
    // from field Col2. ListCols therefore has to be at least 2 for a caller that wants codes
    // saved.
    QStringList checked;
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            checked << item->text(1).trimmed();
    }
    // The user's list is replaced as a whole, or kept when the save fails.
    try {
        db::Transaction t(*gConn);
        lookups::saveItemsForList(*gConn, gEmployeeCode.trimmed(), checked);
        t.commit();
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error: ") + ui::failureText(e) + QStringLiteral(". Please contact IRM/EDP for assistance."),
                   ui::vbInformation);
        // The window stays open with its check marks, so the user can try again.
        return;
    }
    Unload();
}

// Serves both the Cancel button and Esc, so the caller finds the same cleared fields after either.
void frmSelectItems::cancel()
{
    Valid = false;
    ShowMain.clear();
    MainType.clear();
    ResultCode.clear();
    Unload();
}

void frmSelectItems::keyPressEvent(QKeyEvent* event)
{
    // The helper answers true for Enter even when no button has the focus, so an Enter that gets
    // here is not passed to the base class.
    if (lookups::enterPressesFocusedButton(this, event))
        return;
    ui::Form::keyPressEvent(event);
}

void frmSelectItems::reject()
{
    // Esc on a button or on the window cancels.
    cancel();
}

bool frmSelectItems::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr) {
        if (event->type() == QEvent::FocusIn) {
            txtSearchStr->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            switch (ke->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
            case Qt::Key_Escape:
                // Swallowing Esc here also keeps it from reaching reject, so Esc in the search box
                // does not close the window.
                return true; // no meaning in the search box
            default:
                break;
            }
            const QString t = ke->text();
            // Characters below 32 are control characters, and Ctrl, Alt and Meta combinations are
            // commands; neither counts as typing.
            if (!t.isEmpty() && t.at(0).unicode() >= 32
                && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                // Must be set before the call below. For a typed "a" that call sends "A" through
                // this filter again, the box changes, and the search runs and clears Kpressed, all
                // before it returns. Set afterwards, the flag would stay true with no change to go
                // with it.
                Kpressed = true;
                if (lookups::typeInUpperCase(txtSearchStr, ke))
                    return true;
            } else if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete) {
                // These keys change the text without adding a character, so they are marked as
                // typing here.
                Kpressed = true;
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}
