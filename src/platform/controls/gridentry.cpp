/*
 * Adds editing in place to the grid with a single line editor that is laid over the current cell
 * and hidden between edits. An edit runs from startEdit() to endEdit(), and m_editRow, -1 when
 * idle, marks whether one is open. Outside an edit, keys arrive in keyPressEvent(), which may open
 * one; during an edit, eventFilter() sees the editor's keys first and decides whether they end it.
 * Enter then offers its code to a signal before the current cell moves on.
 */
#include "controls/gridentry.h"

#include "controls/flexgrid_model.h"
#include "ui/twips.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

namespace controls {

// The editor is a child of the viewport, so a cell's visualRect() can serve as its geometry
// unchanged.
GridEntry::GridEntry(QWidget* parent)
    : FlexGrid(parent)
    , m_editor(new QLineEdit(viewport()))
{
    m_editor->setObjectName(QStringLiteral("txtCellEditor"));
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    // A scroll moves the cell away from the editor: the text goes in first.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { endEdit(true); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { endEdit(true); });
}

void GridEntry::Reset()
{
    // Closes the editor first and drops its text, which would otherwise belong to a row about to
    // go.
    endEdit(false);
    clearRows();
    for (int c = 0; c < Cols(); ++c)
        setTextMatrix(0, c, QString());
    m_locked.clear();
}

// Returns a function that puts the grid back as it is now. The settings are captured by value, so
// later changes don't affect them, and the guarded pointer makes the function do nothing once the
// grid is destroyed.
std::function<void()> GridEntry::captureLaidOut()
{
    auto grid = FlexGrid::captureLaidOut();
    const QSet<int> locked = m_locked, bottom = m_bottomAligned;
    const bool editable = m_editable, doubleClick = m_doubleClickEdits;
    const int enterMode = m_enterMode;
    const QHash<int, int> styles = m_styles;
    QPointer<GridEntry> self(this);
    return [=] {
        if (!self)
            return;
        // An open edit refers to a cell of the present layout, so it is dropped before the layout
        // is replaced.
        self->endEdit(false);
        grid();
        self->m_locked = locked;
        self->m_bottomAligned = bottom;
        self->m_editable = editable;
        self->m_doubleClickEdits = doubleClick;
        self->m_enterMode = enterMode;
        self->m_styles = styles;
    };
}

void GridEntry::setColLock(int col, bool locked)
{
    if (locked)
        m_locked.insert(col);
    else
        m_locked.remove(col);
    // Text typed before the lock is still stored; endEdit() doesn't check locks.
    if (locked && isEditing() && m_editCol == col)
        endEdit(true);
}

void GridEntry::setEditable(bool on)
{
    m_editable = on;
    if (!on)
        endEdit(true);
}

bool GridEntry::isEditing() const { return m_editRow >= 0; }

int GridEntry::firstEditableCol() const
{
    // When Enter moves right, column 0 can't be edited even without fixed columns: 0 fixed columns
    // give 1, and 2 give 2.
    return std::max(FixedCols(), m_enterMode == EnterMovesRight ? 1 : 0);
}

bool GridEntry::canEdit(int row, int col) const
{
    return m_editable && row >= FixedRows() && row < Rows() && col >= firstEditableCol() && col < Cols()
        && !m_locked.contains(col);
}

bool GridEntry::startEdit(const QString& typed)
{
    const int row = Row();
    const int col = Col();
    // Tested before the running edit is closed, so a refused start leaves that edit open.
    if (!canEdit(row, col))
        return false;
    endEdit(true);
    // The model doesn't count the heading row. With one fixed row, grid row 3 is model row 2; with
    // none, it is row 3 in both.
    const int dataRow = row - (FixedRows() >= 1 ? 1 : 0);
    const QRect rect = visualRect(model()->index(dataRow, col));
    m_editRow = row;
    m_editCol = col;
    m_editor->setGeometry(rect);
    // A typed character replaces the cell's text, while an empty one opens the text for changing.
    // The cursor goes to the end so that the next key follows on.
    m_editor->setText(typed.isEmpty() ? TextMatrix(row, col) : typed);
    m_editor->setCursorPosition(m_editor->text().size());
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void GridEntry::endEdit(bool keep)
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    const int col = m_editCol;
    // Cleared before the focus moves. The editor's FocusOut leads back here with keep set, and
    // would store a text that Escape meant to drop if the edit still counted as open.
    m_editRow = m_editCol = -1;
    // The grid takes the focus before the editor hides, or the focus chain
    // would move the current cell on.
    if (m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    // The grid may have shrunk during the edit, so the cell is checked again before it is written.
    if (keep && row < Rows() && col < Cols()) {
        setTextMatrix(row, col, m_editor->text());
        Q_EMIT AfterEdit(row, col);
    }
}

void GridEntry::moveAfterEnter()
{
    if (m_enterMode == EnterMovesDown) {
        moveRows(1);
    } else if (m_enterMode == EnterMovesRight) {
        int row = Row();
        int col = Col();
        // Steps right past locked columns and on to the next row. With 4 columns and a first
        // editable column of 1, leaving column 3 of row 1 sets col to 0 on row 2, and the next
        // step makes it 1. The position is held in local variables, so running out of rows leaves
        // the current cell untouched.
        for (;;) {
            ++col;
            if (col >= Cols()) {
                if (row + 1 >= Rows())
                    return; // the last cell: stay
                ++row;
                col = firstEditableCol() - 1;
                continue;
            }
            if (!m_locked.contains(col))
                break;
        }
        setRow(row);
        setCol(col);
    }
}

bool GridEntry::enterPassesOn()
{
    int keyCode = 13;
    // The code is read back after the signal: a handler that sets it to 0 stops the move, and 13
    // lets it go on.
    Q_EMIT EnterKeyDown(keyCode);
    return keyCode != 0;
}

void GridEntry::moveRows(int delta)
{
    // A move that would land on a fixed row or past the last one is dropped, not shortened.
    const int row = Row() + delta;
    if (row >= FixedRows() && row < Rows())
        setRow(row);
}

void GridEntry::keyPressEvent(QKeyEvent* e)
{
    if (isEditing()) {
        // Keys that reach the grid while a cell is edited belong to the editor.
        QCoreApplication::sendEvent(m_editor, e);
        return;
    }
    if (m_editable) {
        switch (e->key()) {
        case Qt::Key_F2:
            if (startEdit())
                return;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On a cell that can't be edited, Enter falls through to the base class.
            if (canEdit(Row(), Col())) {
                emitKeyDown(e);
                if (enterPassesOn())
                    moveAfterEnter();
                return;
            }
            break;
        default: {
            const QString t = e->text();
            // Shift is allowed, as it takes part in typing capitals, but Ctrl and Alt combinations
            // are left to the base class.
            if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && canEdit(Row(), Col())) {
                startEdit(t);
                return;
            }
        }
        }
    }
    FlexGrid::keyPressEvent(e);
}

void GridEntry::mouseDoubleClickEvent(QMouseEvent* e)
{
    FlexGrid::mouseDoubleClickEvent(e);
    if (m_editable && m_doubleClickEdits)
        startEdit();
}

void GridEntry::emitKeyDown(const QKeyEvent* e)
{
    // Packs the modifiers as bits, so Shift with Ctrl gives 3.
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    Q_EMIT KeyDown(e->key(), shift);
}

bool GridEntry::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_editor && isEditing()) {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_Escape:
                endEdit(false);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The text is stored before the signals go out, so their handlers find the new
                // value in the cell. Returning true keeps the key from the editor.
                endEdit(true);
                emitKeyDown(k);
                if (enterPassesOn())
                    moveAfterEnter();
                return true;
            case Qt::Key_Tab:
                // Moves as Enter does, but without emitting either key signal, so no handler can
                // hold it back.
                endEdit(true);
                moveAfterEnter();
                return true;
            case Qt::Key_Up:
                endEdit(true);
                emitKeyDown(k);
                moveRows(-1);
                return true;
            case Qt::Key_Down:
                endEdit(true);
                emitKeyDown(k);
                moveRows(1);
                return true;
            default:
                break;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving the editor stores the text. The event isn't consumed, so the editor still
            // handles its own loss of focus.
            endEdit(true);
        }
    }
    return FlexGrid::eventFilter(o, e);
}

void GridEntry::setColAlignmentCode(int col, int code)
{
    if (code == flexAlignLeftBottom) {
        // Remembered here so that ColAlignmentCode() can give the same code back; the alignment
        // itself goes straight to the model.
        m_bottomAligned.insert(col);
        gridModel()->setAlignment(col, int(Qt::AlignLeft | Qt::AlignBottom));
        return;
    }
    // Any other code must clear the mark, or the column would still report bottom alignment.
    m_bottomAligned.remove(col);
    setColAlignment(col, code);
}

int GridEntry::ColAlignmentCode(int col) const
{
    return m_bottomAligned.contains(col) ? int(flexAlignLeftBottom) : ColAlignment(col);
}

} // namespace controls
