/*
 * Lays one line editor and one browse button over the current cell of a grid and carries them from
 * cell to cell. A click, a key or a pending move leads to ShowEntry(), which loads the cell into
 * the editor. When the editor loses the focus, commit() checks, formats and writes the text, or
 * refuse() brings the focus back. After Enter, a timer lets moveNext() find the next unlocked
 * cell. The flags m_quiet, m_committing, m_refused and m_pendingMove keep focus events caused by
 * these steps from being handled as the user leaving the cell.
 */
#include "lookups/ctlGrid.h"

#include "ui/numbers.h"
#include "foundation/globals.h"
#include "foundation/clsCommon.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int BrowseButtonWidthTwips = 255;
constexpr int FirstEditableColumn = 1; // column 0 is the fixed column

double twipsX(int px) { return ui::pixelsToTwipsX(px); }
double twipsY(int px) { return ui::pixelsToTwipsY(px); }
} // namespace

ctlGrid::ctlGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlGrid"));
    grdGrid = new controls::FlexGrid(this);
    grdGrid->setObjectName(QStringLiteral("grdGrid"));
    grdGrid->setFixedCols(1);
    grdGrid->setRows(2);
    // With Tab navigation on, the view would step between cells itself; Tab has to leave the grid
    // like any other widget.
    grdGrid->setTabKeyNavigation(false);
    grdGrid->setSelectionMode(controls::FlexGrid::flexSelectionFree);

    txtEntry = new QLineEdit(this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setFrame(false);
    txtEntry->hide();

    cmdEntry = new QPushButton(QStringLiteral("..."), this);
    cmdEntry->setObjectName(QStringLiteral("cmdEntry"));
    // Reached with Tab from the editor; a click browses without taking the focus.
    cmdEntry->setFocusPolicy(Qt::TabFocus);
    cmdEntry->hide();

    // The lists of the grid's design-time columns.
    const int designCols = grdGrid->Cols();
    m_locked.resize(designCols);
    m_browse.resize(designCols);
    m_blankCheck.resize(designCols);
    m_checkBox.resize(designCols);

    // Focus given to this control lands on the grid, whose focus-in event then decides in
    // onGridFocus() whether the editor opens.
    setFocusProxy(grdGrid);
    grdGrid->installEventFilter(this);
    // Mouse presses arrive at the viewport and keys at the grid itself, so both are watched.
    grdGrid->viewport()->installEventFilter(this);
    txtEntry->installEventFilter(this);
    connect(grdGrid, &controls::FlexGrid::Click, this, &ctlGrid::onGridClick);
    connect(cmdEntry, &QPushButton::clicked, this, &ctlGrid::onBrowseClicked);
    // The editor is a child of this widget, not of the viewport, so it would stay in place while
    // its cell scrolls away.
    connect(grdGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideEditor(); });
    connect(grdGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideEditor(); });
    connect(qApp, &QApplication::focusChanged, this, &ctlGrid::onFocusChanged);
}

ctlGrid::~ctlGrid()
{
    // The widget's own destructor clears its focus, which the application
    // reports: by then this is no grid any more, so stop listening first.
    disconnect(qApp, &QApplication::focusChanged, this, &ctlGrid::onFocusChanged);
}

// ---------------------------------------------------------------- columns and cells

int ctlGrid::cols() const { return grdGrid->Cols(); }

// Remaining columns keep their settings, columns cut off lose them, and new ones start unlocked
// with no browse button, filter or blank check. Number rules are stored by column number and are
// not touched here.
void ctlGrid::setCols(int n)
{
    n = qMax(0, n);
    grdGrid->setCols(n);
    m_locked.resize(n);
    m_browse.resize(n);
    m_blankCheck.resize(n);
    m_filter.resize(n);
    m_colBound = n - 1;
}

int ctlGrid::GetColWidth(int col) const { return int(qRound(grdGrid->ColWidth(col))); }
void ctlGrid::SetColWidth(int col, int width) { grdGrid->setColWidth(col, width); }
bool ctlGrid::GetChkBoxValue(int) const { return false; }
bool ctlGrid::GetChkBox(int) const { return false; }
QString ctlGrid::GetText(int row, int col) const { return grdGrid->TextMatrix(row, col); }

// A "#" as the heading of column 0 is what switches row numbering on.
bool ctlGrid::isNumbered() const { return grdGrid->TextMatrix(0, 0) == QLatin1String("#"); }

void ctlGrid::SetText(int row, int col, const QString& text)
{
    if (row < 0 || row >= grdGrid->Rows() || col < 0 || col >= grdGrid->Cols())
        return; // a cell outside the grid is ignored
    grdGrid->setTextMatrix(row, col, text);
    // Any write to a row renews its number, so in a numbered grid a text set in column 0 is
    // replaced: SetText(3, 0, "x") ends with "3" there.
    if (row > 0 && isNumbered())
        grdGrid->setTextMatrix(row, 0, QString::number(row));
}

void ctlGrid::SetAlignment(int col, std::int32_t alignment) { grdGrid->setColAlignment(col, alignment); }

// A column the list does not reach is ignored, so the columns have to be set up before their
// settings. The browse, filter and blank check setters work the same way.
void ctlGrid::SetColumnLock(int col, bool locked)
{
    if (col >= 0 && col < m_locked.size())
        m_locked[col] = locked;
}

void ctlGrid::SetColumnBrowse(int col, bool browse)
{
    if (col >= 0 && col < m_browse.size())
        m_browse[col] = browse;
}

void ctlGrid::SetColumnChkBox(int col, bool checkBox)
{
    // Unlike the other lists, this one grows to fit the column it is given.
    if (col >= m_checkBox.size())
        m_checkBox.resize(col + 1);
    if (col >= 0)
        m_checkBox[col] = checkBox;
}

void ctlGrid::SetColumnFilter(int col, std::int32_t filter)
{
    if (col >= 0 && col < m_filter.size())
        m_filter[col] = filter;
}

// Kept in a hash, so a rule may be set before its column exists; a second rule for a column
// replaces the first.
void ctlGrid::SetColumnRule(int col, const ui::NumberRule& rule) { m_rules.insert(col, rule); }

void ctlGrid::ValidateBlank(int col, bool check)
{
    if (col >= 0 && col < m_blankCheck.size())
        m_blankCheck[col] = check;
}

// 0 stands for no filter and is also the answer for a column outside the list.
std::int32_t ctlGrid::filterOf(int col) const { return (col >= 0 && col < m_filter.size()) ? m_filter[col] : 0; }

// Colours are set through the grid's current cell, so the call moves it and leaves it on the last
// column of `row`.
void ctlGrid::SetCellColor(std::uint32_t color, int row)
{
    const QColor c = ui::vbColor(color);
    for (int col = 1; col < grdGrid->Cols(); ++col) {
        grdGrid->setRow(row);
        grdGrid->setCol(col);
        grdGrid->setCellBackColor(c);
    }
}

int ctlGrid::Row() const { return grdGrid->Row(); }
void ctlGrid::setRow(int row) { grdGrid->setRow(row); }
int ctlGrid::Col() const { return grdGrid->Col(); }
void ctlGrid::setCol(int col) { grdGrid->setCol(col); }
QString ctlGrid::TextEntry() const { return txtEntry->text(); }
void ctlGrid::setTextEntry(const QString& text) { txtEntry->setText(text); }
int ctlGrid::Rows() const { return grdGrid->Rows(); }
void ctlGrid::setRows(int rows) { grdGrid->setRows(rows); }
void ctlGrid::refresh() { grdGrid->viewport()->update(); }
QString ctlGrid::FormatString() const { return grdGrid->FormatString(); }
void ctlGrid::setFormatString(const QString& format) { grdGrid->setFormatString(format); }

std::int32_t ctlGrid::CellHeight() const
{
    // This control counts the heading as row 0, while Qt counts from 0 at the first row below it.
    // The same step of one is made wherever a row is passed to a Qt function.
    const int r = grdGrid->Row() - 1;
    return std::int32_t(qRound(twipsY(r >= 0 ? grdGrid->rowHeight(r) : grdGrid->horizontalHeader()->height())));
}

bool ctlGrid::RowIsVisible(int row) const
{
    if (row <= 0)
        return grdGrid->horizontalHeader()->isVisible();
    const int r = row - 1;
    if (r >= grdGrid->rowCount())
        return false;
    // A row that shows only in part counts as visible: with its top at -5 and a height of 20, 15
    // pixels are still in view.
    const int top = grdGrid->rowViewportPosition(r);
    return top + grdGrid->rowHeight(r) > 0 && top < grdGrid->viewport()->height();
}

std::int32_t ctlGrid::ColPos(int col) const
{
    // Qt gives the position within the viewport; adding the viewport's offset makes it relative to
    // the grid. Columns need no step of one, as fixed column 0 is a real column.
    return std::int32_t(qRound(twipsX(grdGrid->viewport()->x() + grdGrid->columnViewportPosition(col))));
}

std::int32_t ctlGrid::RowPos(int row) const
{
    if (row <= 0)
        return 0;
    return std::int32_t(qRound(twipsY(grdGrid->viewport()->y() + grdGrid->rowViewportPosition(row - 1))));
}

bool ctlGrid::Enabled() const { return grdGrid->isEnabled(); }

void ctlGrid::setEnabled(bool enabled)
{
    grdGrid->setEnabled(enabled);
    txtEntry->setEnabled(enabled);
    cmdEntry->setEnabled(enabled);
}

// m_nextColumn is the column moveNext() tries first: SetNextColumn(5) leads to column 5 and
// SetPrevColumn(5) to column 4, or to the next unlocked one. ShowEntry() and the editor's focus-in
// clear it, so a host sets it while a cell is being committed, in ValidateEntry or AfterValidate.
void ctlGrid::SetPrevColumn(int col) { m_nextColumn = col - 1; }
void ctlGrid::SetNextColumn(int col) { m_nextColumn = col; }

void ctlGrid::InsertRow(int row)
{
    // The editor lies over a position, not a row, and after the shift it would stand over another
    // row's cell.
    hideEditor();
    if (row < 1 || row >= grdGrid->Rows())
        return; // the heading row and rows outside the grid stay as they are
    const int oldLast = grdGrid->Rows() - 1;
    grdGrid->setRows(grdGrid->Rows() + 1);
    // Copied from the bottom up, since the other way each row would be overwritten before it was
    // copied. With data rows 1 to 4 and `row` 2, row 4 goes to 5, 3 to 4 and 2 to 3, then row 2 is
    // emptied. Column 0 stays, so the numbers keep their places.
    for (int r = oldLast; r >= row && r >= 1; --r)
        for (int c = 1; c < grdGrid->Cols(); ++c)
            grdGrid->setTextMatrix(r + 1, c, grdGrid->TextMatrix(r, c));
    for (int c = 1; c < grdGrid->Cols(); ++c)
        grdGrid->setTextMatrix(row, c, QString());
}

void ctlGrid::RemoveRow(int row)
{
    hideEditor();
    if (row < 1 || row >= grdGrid->Rows())
        return;
    // The last row is emptied instead of removed, so a row for entry remains. Removing another row
    // shifts the numbers below it, hence the renumbering.
    if (row != grdGrid->Rows() - 1) {
        grdGrid->RemoveItem(row);
        if (isNumbered())
            for (int r = 1; r < grdGrid->Rows(); ++r)
                grdGrid->setTextMatrix(r, 0, QString::number(r));
    } else {
        for (int c = 1; c < grdGrid->Cols(); ++c)
            grdGrid->setTextMatrix(row, c, QString());
    }
}

// ---------------------------------------------------------------- the editor

QRect ctlGrid::cellRect(int row, int col) const
{
    const int r = row - 1;
    const QRect inViewport(grdGrid->columnViewportPosition(col), grdGrid->rowViewportPosition(r),
                           grdGrid->columnWidth(col), grdGrid->rowHeight(r));
    // Translated from the viewport to this widget, because the editor and the button are its
    // children.
    return inViewport.translated(grdGrid->viewport()->mapTo(const_cast<ctlGrid*>(this), QPoint(0, 0)));
}

// Copies the column settings now and returns a function that puts them back later and resets the
// editing state. The grid's rows, columns and texts are not included. The guarded pointer turns a
// call after the grid's destruction into nothing.
std::function<void()> ctlGrid::captureLaidOut()
{
    const int colBound = m_colBound;
    const QVector<bool> locked = m_locked, browse = m_browse, blankCheck = m_blankCheck, checkBox = m_checkBox;
    const QVector<std::int32_t> filter = m_filter;
    const QHash<int, ui::NumberRule> rules = m_rules;
    const bool firstFocus = m_firstFocus;
    QPointer<ctlGrid> self(this);
    return [=] {
        if (!self)
            return;
        ctlGrid& g = *self;
        g.hideEditor();
        g.m_colBound = colBound;
        g.m_locked = locked;
        g.m_browse = browse;
        g.m_blankCheck = blankCheck;
        g.m_checkBox = checkBox;
        g.m_filter = filter;
        g.m_rules = rules;
        g.m_firstFocus = firstFocus;
        g.m_pendingMove = false;
        g.m_lastKey = 0;
        g.m_nextColumn = -1;
        g.m_committing = false;
        g.m_refused = false;
        g.m_editRow = -1;
        g.m_editCol = -1;
    };
}

// Hiding a focused editor sends it a focus-out, which would commit the text; m_quiet makes the
// focus handlers ignore it. Whatever was typed is therefore not written to the cell.
void ctlGrid::hideEditor()
{
    m_quiet = true;
    txtEntry->hide();
    cmdEntry->hide();
    m_quiet = false;
}

void ctlGrid::cancelEdit()
{
    // The cell keeps its text; the focus goes back to the grid on the same cell.
    m_pendingMove = false;
    m_refused = false;
    // The grid's focus-in is served by a timer, after m_quiet is off again. With this flag or
    // m_pendingMove still set, onGridFocus() would open the editor that was just cancelled.
    m_firstFocus = false;
    m_lastKey = 0;
    m_quiet = true;
    txtEntry->hide();
    cmdEntry->hide();
    txtEntry->clear();
    grdGrid->setFocus(Qt::OtherFocusReason);
    m_quiet = false;
}

void ctlGrid::ShowEntry(const QString& text)
{
    bool cancel = false;
    // After a move the host gets EnterCell twice for the same cell, first from moveNext() and then
    // from here, so its handler has to give the same answer both times.
    Q_EMIT EnterCell(cancel);
    if (cancel) {
        m_quiet = true;
        txtEntry->hide();
        m_quiet = false;
        return;
    }
    Q_EMIT FocusEntry();
    m_quiet = true;
    cmdEntry->hide();
    m_quiet = false;
    // Read only after both signals, as a host's handler may have moved the current cell.
    const int row = grdGrid->Row();
    const int col = grdGrid->Col();
    if (flag(m_locked, col) || row < 1 || row >= grdGrid->Rows()) {
        hideEditor();
        return;
    }
    // Scrolling comes before placing the editor: it changes the cell's position, and the scroll
    // bars' signal hides the editor.
    grdGrid->scrollTo(grdGrid->model()->index(row - 1, col));

    txtEntry->setFont(grdGrid->font());
    const int align = grdGrid->ColAlignment(col);
    txtEntry->setAlignment(Qt::AlignVCenter
                           | (align == controls::FlexGrid::flexAlignRightCenter    ? Qt::AlignRight
                              : align == controls::FlexGrid::flexAlignCenterCenter ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft));
    const QRect cell = cellRect(row, col);
    if (flag(m_browse, col)) {
        // At 96 dpi the 255 twips are 17 pixels, so a cell 80 pixels wide leaves 63 to the editor.
        // In a cell narrower than the button, the button takes the whole width.
        const int bw = qMin(ui::twipsToPixelsX(BrowseButtonWidthTwips), cell.width());
        txtEntry->setGeometry(cell.x(), cell.y(), cell.width() - bw, cell.height());
        cmdEntry->setGeometry(cell.x() + cell.width() - bw, cell.y(), bw, cell.height());
        cmdEntry->show();
        cmdEntry->raise();
    } else {
        txtEntry->setGeometry(cell);
    }
    // Remembered for refuse(), since the grid's current cell may have changed by the time the
    // focus is taken back.
    m_editRow = row;
    m_editCol = col;
    // A given text replaces the cell's content in the editor only; the cell itself changes in
    // commit().
    txtEntry->setText(text.isEmpty() ? grdGrid->TextMatrix(row, col) : text);
    txtEntry->show();
    txtEntry->raise();
    // Our key handling runs before any filter the host window installed.
    txtEntry->installEventFilter(this);
    txtEntry->setFocus(Qt::OtherFocusReason);
    txtEntry->selectAll();
    // A leftover Enter would make the next commit move on by itself.
    m_lastKey = 0;
    m_nextColumn = -1;
    m_refused = false;
}

// The filter is that of the grid's current column, so this has to run while the edited cell is
// still current. Text that does not read as a number or date comes back as typed.
QString ctlGrid::committedText(const QString& text) const
{
    switch (filterOf(grdGrid->Col())) {
    case FilterSignedNumber:
    case FilterNumber:
        // Money, two decimals, halves away from zero, by the one money format.
        if (vb::IsNumeric(text)) {
            try {
                return ui::moneyText(db::Currency::parse(text.trimmed()));
            } catch (const db::AmountError&) {
                return vb::FormatNumber(vb::CDbl(text), 2, true); // a form the amount reading does not take ("1e3")
            }
        }
        return text;
    case FilterDate: {
        const QDate d = vb::CDate(text);
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : text;
    }
    case FilterFirstDigit:
        // Only the first character is kept: "12" is stored as "1".
        return text.left(1);
    default:
        return text;
    }
}

// Runs the column's rule, then the host's check, then formats and writes. False means nothing was
// written, and the caller answers it with refuse().
bool ctlGrid::commit()
{
    // While the first focus has not been served, leaving the editor writes nothing; the flag is
    // used up and the focus comes back.
    if (m_firstFocus) {
        m_firstFocus = false;
        return false;
    }
    const QString text = txtEntry->text();
    // A cell's rule judges what was typed; the editor passing over a cell
    // commits the cell's own text unjudged.
    auto rule = m_rules.constFind(grdGrid->Col());
    if (text == grdGrid->TextMatrix(grdGrid->Row(), grdGrid->Col()))
        rule = m_rules.constEnd();
    // Blank text skips the rule; whether a blank is acceptable is left to the host through
    // ValidateBlank().
    if (rule != m_rules.constEnd() && !text.trimmed().isEmpty()) {
        const QString refused = ui::refusalText(text, grdGrid->TextMatrix(0, grdGrid->Col()).trimmed(), *rule);
        if (!refused.isEmpty()) {
            ui::MsgBox(refused, ui::vbExclamation);
            return false;
        }
    }
    // An empty text reaches the host only in columns marked with ValidateBlank(); elsewhere it is
    // written without asking.
    if (!text.isEmpty() || flag(m_blankCheck, grdGrid->Col())) {
        bool cancel = false;
        // The host may open a message box or a list in its handler. The flag keeps the focus
        // changes this causes from starting a second commit or hiding the editor.
        m_committing = true;
        Q_EMIT ValidateEntry(cancel);
        m_committing = false;
        if (cancel)
            return false;
    }
    // The editor's text as the host left it (a look-up may have replaced it).
    QString committed = committedText(txtEntry->text());
    if (rule != m_rules.constEnd() && !txtEntry->text().trimmed().isEmpty()) {
        // The number format only where it shows the same value (it rounds to its decimals).
        const auto typed = ui::readNumber(txtEntry->text(), *rule).value;
        const auto shown = ui::readNumber(committed, *rule).value;
        // Under a rule that allows four decimals, "1.2345" in a number column would be formatted
        // to two. The values then differ, so the typed text is stored instead.
        if (!typed || !shown || *typed != *shown)
            committed = txtEntry->text().trimmed();
    }
    grdGrid->setTextMatrix(grdGrid->Row(), grdGrid->Col(), committed);
    txtEntry->clear();
    Q_EMIT AfterValidate();
    // 13 is what editorKey() leaves after Enter; leaving the cell in another way does not move on.
    if (m_lastKey == 13) {
        m_lastKey = 0;
        m_pendingMove = true;
        // Deferred because this runs inside the editor's focus-out, while Qt is still changing the
        // focus. The flag is tested again later, as a click may have served the move or Escape
        // dropped it.
        QTimer::singleShot(0, this, [this] {
            if (!m_pendingMove)
                return;
            // A grid that already has the focus gets no new focus-in, so the handler is called
            // directly; otherwise taking the focus triggers it.
            if (grdGrid->hasFocus())
                onGridFocus();
            else
                grdGrid->setFocus(Qt::OtherFocusReason);
        });
    }
    return true;
}

void ctlGrid::refuse()
{
    // The editor keeps its value and takes the focus back.
    m_refused = true;
    // The focus change that led here has to finish first, or the focus would go on to the new
    // widget after all.
    QTimer::singleShot(0, this, [this] {
        if (!m_refused)
            return;
        // The click that took the focus may have made another cell current, and commit() works on
        // the current cell, so the edited one is restored.
        if (m_editRow >= 1 && (grdGrid->Row() != m_editRow || grdGrid->Col() != m_editCol)) {
            grdGrid->setRow(m_editRow);
            grdGrid->setCol(m_editCol);
        }
        if (m_editRow >= 1 && m_editCol >= 0) {
            const QRect cell = cellRect(m_editRow, m_editCol);
            if (flag(m_browse, m_editCol)) {
                const int bw = cmdEntry->width();
                txtEntry->setGeometry(cell.x(), cell.y(), cell.width() - bw, cell.height());
                cmdEntry->show();
            } else {
                txtEntry->setGeometry(cell);
            }
        }
        txtEntry->show();
        txtEntry->setFocus(Qt::OtherFocusReason);
        m_refused = false;
    });
}

// True swallows the key; false lets the line edit handle it as usual.
bool ctlGrid::editorKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1)
        Q_EMIT KeyDownF1();
    else if (e->key() == Qt::Key_B)
        Q_EMIT KeyDownCtrl1();
    else if (e->key() == Qt::Key_C)
        Q_EMIT KeyDownCtrl2();

    if (e->key() == Qt::Key_Escape) {
        cancelEdit();
        return true; // the host window does not see it
    }
    const bool enter = ui::isEnterKey(e->key());
    const QString typed = e->text();
    // Keys without text, such as the arrows, belong to the line edit.
    if (!enter && typed.isEmpty())
        return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        m_lastKey = 0; // a shortcut (select all, copy, paste), not a typed character
        return false;
    }
    const QChar ch = enter ? QChar(13) : typed.at(0);
    // Kept so that commit() can tell Enter from other ways of leaving the cell.
    m_lastKey = std::int16_t(ch.unicode());
    if (enter) {
        // Enter acts as Tab: the focus moves on, and the editor's focus-out does the commit.
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
        return true;
    }
    if (ch.unicode() <= 32 || !ch.isPrint())
        return false; // space, Delete, backspace and other control characters always pass

    // The result follows editorKey(): true means the character is dropped. A second point is
    // dropped as well, so "12.5" takes no further ".".
    auto accept = [&](const QString& allowed) {
        if (!allowed.contains(ch))
            return true; // dropped
        if (ch == '.' && txtEntry->text().contains('.'))
            return true;
        return false;
    };
    switch (filterOf(grdGrid->Col())) {
    case FilterUpperCase:
        if (ch.isLower()) {
            // The capital is inserted at the cursor, replacing any selection, and the original key
            // is swallowed so that the letter does not appear twice.
            txtEntry->insert(QString(ch.toUpper()));
            return true;
        }
        return false;
    case FilterSignedNumber: return accept(QStringLiteral("1234567890.+-"));
    case FilterNumber: return accept(QStringLiteral("1234567890.+"));
    case FilterDate: return accept(QStringLiteral("1234567890/"));
    case FilterFirstDigit: return accept(QStringLiteral("1234567890"));
    default: return false;
    }
}

// ---------------------------------------------------------------- moving on

bool ctlGrid::moveNext()
{
    const int lastCol = grdGrid->Cols() - 1;
    bool editable = false;
    // Checked before the search, because with every column locked the inner loop below would never
    // end and would keep adding rows.
    for (int c = FirstEditableColumn; c <= lastCol; ++c)
        editable = editable || !flag(m_locked, c);
    // One less than the wanted column, since the loop steps forward before it tests a cell.
    int col = m_nextColumn >= 0 ? m_nextColumn - 1 : grdGrid->Col();
    m_nextColumn = -1;
    if (!editable)
        return false; // no editable column: the move ends here
    // Starts no lower than column 0, so the first step never lands on the fixed column.
    col = qMax(col, FirstEditableColumn - 1);
    int row = grdGrid->Row();
    // A host that refuses every cell (EnterCell) ends the move after two rows.
    for (int wraps = 0; wraps <= 2;) {
        for (;;) {
            // Past the last column the search goes on in the next row, adding one at the end of
            // the grid. With columns 1 to 4 and column 3 locked, column 2 leads to 4, and 4 leads
            // to column 1 of the next row.
            if (col >= lastCol) {
                if (row >= grdGrid->Rows() - 1)
                    grdGrid->setRows(grdGrid->Rows() + 1);
                ++row;
                ++wraps;
                col = FirstEditableColumn;
            } else {
                ++col;
            }
            if (!flag(m_locked, col))
                break;
        }
        // Made current before the host is asked, so that its EnterCell handler can read Row() and
        // Col().
        grdGrid->setRow(row);
        grdGrid->setCol(col);
        bool cancel = false;
        Q_EMIT EnterCell(cancel);
        if (!cancel)
            return true;
    }
    // onGridClick() still calls ShowEntry() after this, which asks the host once more for the cell
    // reached.
    return false;
}

void ctlGrid::onGridFocus()
{
    // The grid getting the focus opens the editor only to serve a pending
    // move or the first time.
    if (m_refused || !(m_pendingMove || m_firstFocus))
        return;
    m_firstFocus = false;
    onGridClick();
}

// Serves a click and, through onGridFocus(), a pending move. While m_refused is set it does
// nothing, so the editor can return to the refused cell first.
void ctlGrid::onGridClick()
{
    if (m_refused)
        return;
    if (m_pendingMove) {
        // Cleared before moving, because a host's EnterCell handler may shift the focus and lead
        // back here.
        m_pendingMove = false;
        moveNext();
    }
    ShowEntry();
}

void ctlGrid::onBrowseClicked()
{
    if (m_refused)
        return;
    Q_EMIT Browse();
    // Reloads the editor from the cell, so a choice made in Browse has to be written to the cell;
    // a text set only in the editor is replaced.
    ShowEntry();
}

void ctlGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    if (m_quiet || m_committing || m_refused)
        return;
    // `now` is null when no widget has the focus, which counts as outside. This also covers
    // leaving from the browse button, whose focus-out eventFilter() does not watch.
    const bool inside = now && (now == this || isAncestorOf(now));
    if (!inside && (txtEntry->isVisible() || cmdEntry->isVisible()))
        hideEditor();
}

// ---------------------------------------------------------------- events

void ctlGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    grdGrid->setGeometry(rect());
}

bool ctlGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEntry) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return editorKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            m_lastKey = 0;
            m_nextColumn = -1;
            m_refused = false;
            txtEntry->selectAll();
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Leaving the window (another window or a message box) commits nothing.
            if (m_quiet || m_committing || !txtEntry->isVisible() || reason == Qt::ActiveWindowFocusReason
                || reason == Qt::PopupFocusReason)
                break;
            // A refused value keeps the user in the cell. The event itself still reaches the line
            // edit, as the filter returns false.
            if (!commit())
                refuse();
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (watched == grdGrid) {
        if (event->type() == QEvent::FocusIn) {
            // Delayed until the grid's focus-in is finished, since opening the editor moves the
            // focus again.
            QTimer::singleShot(0, this, [this] { onGridFocus(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
                return false;
            // A key in the grid opens the editor; a typed character other than
            // Enter goes to the host.
            ShowEntry();
            const bool enter = ui::isEnterKey(ke->key());
            if (!enter && !ke->text().isEmpty()) {
                std::int16_t ascii = std::int16_t(ke->text().at(0).unicode());
                // Sent after ShowEntry(), so the host finds the editor open and can put the
                // character into it.
                Q_EMIT KeyPress(ascii);
            }
            // The grid gets no key but Tab and Backtab, so arrow keys open the editor instead of
            // moving the current cell.
            return true;
        }
        return false;
    }
    if (watched == grdGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // 1 is the left button, 2 the right and 4 any other. The modifiers add up in the same
        // style: Shift 1, Ctrl 2, Alt 4, so Ctrl with Shift gives 3.
        std::int16_t button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2 : 4;
        std::int16_t shift = 0;
        if (me->modifiers() & Qt::ShiftModifier) shift |= 1;
        if (me->modifiers() & Qt::ControlModifier) shift |= 2;
        if (me->modifiers() & Qt::AltModifier) shift |= 4;
        // The press is given relative to the viewport; the offset makes it relative to the grid,
        // as ColPos() and RowPos() are.
        const QPoint p = me->position().toPoint() + grdGrid->viewport()->pos();
        float x = float(twipsX(p.x()));
        float y = float(twipsY(p.y()));
        Q_EMIT GridMouseDown(button, shift, x, y);
        // Passed on, so the grid still handles the press itself.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
