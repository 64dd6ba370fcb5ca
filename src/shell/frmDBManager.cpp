/*
 * Drives a grid whose rows come either from the database or from a default-data file, with one
 * line edit floating over the current cell as its editor. Choosing a table sets m_file and lists
 * its rows, the Default button puts that file's rows in their place, and saving reads the grid
 * back and stores it in one transaction. startEdit opens the editor, and commitEdit or cancelEdit
 * closes it; its visibility is the state that the event filter and the grid's signals test.
 * m_closingEditor keeps the focus changes made while closing from being taken as a second commit.
 */
#include "shell/frmDBManager.h"

#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "shell/dbmanager_data.h"
#include "ui/app.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
openers::Registrar opener(QStringLiteral("frmDBManager"),
                          [](const QVariantMap& args) { openers::showForm<frmDBManager>(args, false); });
}

frmDBManager::frmDBManager()
{
    setObjectName(QStringLiteral("frmDBManager"));
    workingValues(m_file, m_dataCols, m_closingEditor);
    RA_NAMED(Frame1, QGroupBox, this);
    RA_NAMED(Frame2, QGroupBox, this);
    RA_NAMED(Frame3, QGroupBox, this);
    RA_NAMED(Label1, QLabel, Frame1)->setText(QStringLiteral("Table:"));
    RA_NAMED(cmbTables, QComboBox, Frame1);
    RA_NAMED(dataGrid, controls::FlexGrid, Frame2);
    // A child of the grid's viewport, so that startEdit can use the cell rectangle from
    // visualRect, which is in viewport coordinates, without converting it.
    RA_NAMED(Text1, QLineEdit, dataGrid->viewport());
    RA_NAMED(cmdLoad, QPushButton, Frame3)->setText(QStringLiteral("Default"));
    RA_NAMED(cmdSave, QPushButton, Frame3)->setText(QStringLiteral("Save Data"));
    RA_NAMED(cmdReset, QPushButton, Frame3)->setText(QStringLiteral("Reset Grid"));
    RA_NAMED(cmdClose, QPushButton, Frame3)->setText(QStringLiteral("Close"));
    for (QPushButton* b : { cmdLoad, cmdSave, cmdReset, cmdClose })
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout(Frame1);
    top->addWidget(Label1);
    top->addWidget(cmbTables, 1);
    (new QVBoxLayout(Frame2))->addWidget(dataGrid);
    auto* buttons = new QHBoxLayout(Frame3);
    buttons->addWidget(cmdLoad);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Frame1);
    lay->addWidget(Frame2, 1);
    lay->addWidget(Frame3);
    setMinimumSize(ui::twipsToPixelsX(10200), ui::twipsToPixelsY(6000));
    resize(ui::twipsToPixelsX(10200), ui::twipsToPixelsY(6800));

    dataGrid->installEventFilter(this);
    Text1->installEventFilter(this);
    // activated fires only on the user's own choice, so clearing and filling the combo in
    // Form_Load does not list a table.
    connect(cmbTables, &QComboBox::activated, this, [this](int) { cmbTables_Click(); });
    connect(dataGrid, &controls::FlexGrid::DblClick, this, [this] { startEdit(QString()); });
    connect(dataGrid, &controls::FlexGrid::RowColChange, this, [this] {
        if (Text1->isVisible())
            commitEdit();
    });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { resetGrid(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmDBManager::Form_Load()
{
    // The window opens with no table chosen and Save off; cmdLoad_Click is what turns Save on.
    CenterForm(this);
    cmdSave->setEnabled(false);
    Text1->setFont(dataGrid->font());
    Text1->hide();
    cmbTables->clear();
    // The combo keeps the order of choices(), so its index is used directly as the index into that
    // list in cmbTables_Click and listTable.
    for (const dbmanager::Choice& c : dbmanager::choices())
        cmbTables->addItem(c.name);
    // Adding the first item to an empty combo makes it the current one; -1 takes that selection
    // away again.
    cmbTables->setCurrentIndex(-1);
}

// Remembers the chosen table's file for cmdLoad_Click before listing, so Default works for this
// table even when the listing fails.
void frmDBManager::cmbTables_Click()
{
    const int i = cmbTables->currentIndex();
    if (i < 0 || i >= dbmanager::choices().size())
        return;
    const dbmanager::Choice& c = dbmanager::choices().at(i);
    m_file = c.file;
    // Four data columns, matching the four values r[0] to r[3] of a row that the fill and save
    // loops use.
    m_dataCols = 4;
    listTable(c.name);
}

// Empties the grid. The editor is closed first and its text dropped, since the cell beneath it is
// about to go.
void frmDBManager::resetGrid()
{
    cancelEdit();
    dataGrid->clearRows();
}

// Lays out one leading column without a heading and m_dataCols data columns, so with four data
// columns the grid has five. Heading c - 1 goes over column c: column 3 takes headings[2], and a
// list with only two headings leaves columns 3 and 4 blank.
void frmDBManager::setUpGrid(const QStringList& headings)
{
    dataGrid->Clear();
    dataGrid->setCols(m_dataCols + 1);
    dataGrid->setColWidth(0, 500);
    dataGrid->setColWidth(1, 1500);
    for (int c = 2; c <= m_dataCols; ++c)
        dataGrid->setColWidth(c, 2500);
    for (int c = 1; c <= m_dataCols; ++c)
        dataGrid->setTextMatrix(0, c, c - 1 < headings.size() ? headings[c - 1] : QString());
}

// Shows the table's present rows under its headings. The headings are set before the read, so a
// failing query leaves them standing over an empty grid.
void frmDBManager::listTable(const QString& choice)
{
    resetGrid();
    const int i = cmbTables->currentIndex();
    setUpGrid(i >= 0 ? dbmanager::choices().at(i).headings : QStringList());
    try {
        // The empty first value fills the leading column: a row a, b, c, d goes in as five
        // tab-separated values and lands in columns 1 to 4.
        for (const dbmanager::Row& r : dbmanager::listTable(*gConn, choice))
            dataGrid->AddItem(QStringList{ QString(), r[0], r[1], r[2], r[3] }.join(QLatin1Char('\t')));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmDBManager::cmdLoad_Click()
{
    if (m_file.isEmpty()) {
        ui::MsgBox(QStringLiteral("Choose a table that has default data first."), ui::vbInformation, caption());
        return;
    }
    // The whole file is read before the grid is touched, so an unreadable file leaves the rows on
    // the screen as they were.
    QList<dbmanager::Row> rows;
    try {
        rows = dbmanager::readDefaultFile(ui::mapFixedPath(m_file));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, caption());
        return;
    }
    resetGrid();
    for (const dbmanager::Row& r : rows)
        dataGrid->AddItem(QStringList{ QString(), r[0], r[1], r[2], r[3] }.join(QLatin1Char('\t')));
    // Default goes off once its rows are in the grid and comes back only after a successful save.
    cmdSave->setEnabled(true);
    cmdReset->setEnabled(true);
    cmdLoad->setEnabled(false);
}

void frmDBManager::cmdSave_Click()
{
    // Text still in the open editor is not in the grid yet; without this the row would be saved
    // with its old value.
    if (Text1->isVisible())
        commitEdit();
    QList<dbmanager::Row> rows;
    // Row 0 holds the headings. Columns 1 to 4 go back into r[0] to r[3], the reverse of the fill.
    for (int r = 1; r < dataGrid->Rows(); ++r)
        rows << dbmanager::Row{ dataGrid->TextMatrix(r, 1), dataGrid->TextMatrix(r, 2), dataGrid->TextMatrix(r, 3),
                                dataGrid->TextMatrix(r, 4) };
    try {
        // commit is reached only when saveTestRows did not throw. After a failure the buttons keep
        // their state, so the user can save again.
        db::Transaction t(*gConn);
        dbmanager::saveTestRows(*gConn, rows);
        t.commit();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        return;
    }
    ui::MsgBox(QStringLiteral("Default Data Saved."), ui::vbInformation, caption());
    cmdReset->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdLoad->setEnabled(true);
}

// Opens the editor over the current cell. An empty argument brings up the cell's own text;
// otherwise the typed character takes its place. Nothing opens on the heading row or in a grid
// without data rows.
void frmDBManager::startEdit(const QString& typed)
{
    if (dataGrid->Rows() <= 1 || dataGrid->Row() < 1)
        return;
    const int row = dataGrid->Row();
    const int col = dataGrid->Col();
    // The model has no heading row, so grid row 3 is model row 2.
    const QRect cell = dataGrid->visualRect(dataGrid->model()->index(row - 1, col));
    Text1->setGeometry(cell);
    Text1->show();
    Text1->setFocus();
    SelectAllText(Text1);
    HighlightTextBox(Text1);
    Text1->setText(typed.isEmpty() ? dataGrid->TextMatrix(row, col) : typed);
    // With the cursor at the end, the next key follows the character that opened the editor
    // instead of going in front of it.
    Text1->setCursorPosition(Text1->text().size());
}

// Writes the editor's text into the grid's current cell and closes the editor. The target is
// whatever cell is current at the call, so code that moves the selection commits first. With the
// editor hidden it does nothing, which lets several events call it.
void frmDBManager::commitEdit()
{
    if (!Text1->isVisible())
        return;
    dataGrid->setText(Text1->text());
    cancelEdit();
}

// Closes the editor without writing; commitEdit ends here too, once it has stored the text.
void frmDBManager::cancelEdit()
{
    if (!Text1->isVisible())
        return;
    // The grid takes the focus back without taking the editor's text.
    m_closingEditor = true;
    // Moving the focus raises a focus-out on the editor and a focus-in on the grid, both of which
    // eventFilter would turn into a commit if m_closingEditor were not set.
    if (Text1->hasFocus())
        dataGrid->setFocus();
    Text1->hide();
    RestoreTextBoxColor(Text1);
    m_closingEditor = false;
}

// Handles keys and focus for the grid and its editor. Returning true swallows a key, so the widget
// under it does not act on it as well.
bool frmDBManager::eventFilter(QObject* o, QEvent* e)
{
    if (o == dataGrid) {
        if (e->type() == QEvent::FocusIn && Text1->isVisible() && !m_closingEditor) {
            commitEdit();
        } else if (e->type() == QEvent::KeyPress && !Text1->isVisible()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            // Arrow and function keys carry no text and stay with the grid for moving about;
            // combinations with Ctrl or Alt stay free for shortcuts.
            if (!t.isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // For example, Enter has code 13 and opens the cell's own text, while "A" has code
                // 65 and starts a new value.
                const ushort code = t.at(0).unicode();
                // A control key or a blank opens the editor with the cell's text.
                startEdit(code <= 32 ? QString() : t);
                return true;
            }
        }
    } else if (o == Text1) {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Taken before the commit, so that Up and Down count from the edited row.
            const int row = dataGrid->Row();
            switch (k->key()) {
            case Qt::Key_Escape:
                cancelEdit();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                commitEdit();
                return true;
            case Qt::Key_Down:
                commitEdit();
                // The last row is Rows() - 1: with Rows() at 5, Down in row 4 only commits. Up
                // stops at row 1, below the headings.
                if (row < dataGrid->Rows() - 1)
                    dataGrid->setRow(row + 1);
                return true;
            case Qt::Key_Up:
                commitEdit();
                if (row > 1)
                    dataGrid->setRow(row - 1);
                return true;
            default: {
                const QString t = k->text();
                // Small letters go in as capitals at the cursor; the event is swallowed so that
                // the letter is not entered twice.
                if (t.size() == 1 && t.at(0).isLower()) {
                    Text1->insert(t.toUpper());
                    return true;
                }
            }
            }
        } else if (e->type() == QEvent::FocusOut && Text1->isVisible() && !m_closingEditor) {
            // Leaving the editor for another control keeps what was typed.
            commitEdit();
        }
    }
    return ui::Form::eventFilter(o, e);
}
