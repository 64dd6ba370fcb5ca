#pragma once
#include "controls/flexgrid.h"

#include <QHash>
#include <QSet>

class QLineEdit;

namespace controls {

// The outside grid-entry control: a flex grid whose cells the user types
// into. Row 0 is the heading row. A column can be locked against typing.
// Two grid-wide settings decide how it edits:
// - Editable (off at first): when on, a typed character, F2 or a double click
//   opens the cell editor over the current cell of an unlocked column;
//   when off, the grid only shows its texts.
// - EnterMode: where Enter goes once the editor's text is in the cell:
//   0 stays in the cell, 1 moves down a row, 2 moves right to the next
//   unlocked cell, on to the first unlocked cell of the next row. In mode 2
//   column 0 is the rows' marker column: it is never edited nor entered.
// Esc closes the editor and keeps the cell's text; the editor's text goes into
// the cell when Enter, Tab, an arrow up or down, or a click elsewhere ends it.
// KeyDown reaches the host for Enter and the arrows up and down also while a
// cell is edited: after the text is in the cell, before the grid moves.
class GridEntry : public FlexGrid {
    Q_OBJECT
public:
    enum EnterModes { EnterStays = 0, EnterMovesDown = 1, EnterMovesRight = 2 };

    explicit GridEntry(QWidget* parent = nullptr);

    // Back to an empty grid: the editor closed, the data rows removed, the
    // headings emptied and every column unlocked; the settings stay.
    void Reset();

    // The grid's, with the editor closed and the locks and settings as they were.
    std::function<void()> captureLaidOut() override;

    void setColLock(int col, bool locked);
    bool ColLock(int col) const { return m_locked.contains(col); }

    // Alignment by the flex-grid codes: 1 left-centre, 2 left-bottom,
    // 4 centre-centre, 7 right-centre, 9 general.
    enum { flexAlignLeftBottom = 2 };
    void setColAlignmentCode(int col, int code);
    int ColAlignmentCode(int col) const;
    // Removes a data row; the rows below move up.
    void RemoveRow(int row) { RemoveItem(row); }

    // A column's style code, kept for the host (the grid draws every style alike).
    void setColumnStyle(int col, int style) { m_styles[col] = style; }
    int ColumnStyle(int col) const { return m_styles.value(col, 0); }
    // Whether a double click opens the editor (on at first); a host that
    // takes a line back on a double click turns it off.
    void setDoubleClickEdits(bool on) { m_doubleClickEdits = on; }

    void setEditable(bool on);
    bool Editable() const { return m_editable; }
    void setEnterMode(int mode) { m_enterMode = mode; }
    int EnterMode() const { return m_enterMode; }

    // The cell editor (objectName "txtCellEditor"), shown only while a cell is edited.
    QLineEdit* editor() const { return m_editor; }
    bool isEditing() const;
    // Opens the editor on the current cell, with its text or with `typed` in
    // its place. False when the cell cannot be edited.
    bool startEdit(const QString& typed = QString());
    // Ends the editing; `keep` writes the editor's text into the cell.
    void endEdit(bool keep);

Q_SIGNALS:
    // The editor's text was written into the cell.
    void AfterEdit(int row, int col);
    // Enter (KeyCode 13) was pressed in the grid or in the cell editor, after
    // the editor's text went into the cell. A host that moves the current
    // cell itself sets KeyCode to 0, and the grid then does not move on.
    void EnterKeyDown(int& KeyCode);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* m_editor;
    QSet<int> m_locked;
    bool m_editable = false;
    int m_enterMode = EnterStays;
    int m_editRow = -1;
    int m_editCol = -1;
    QSet<int> m_bottomAligned;
    QHash<int, int> m_styles;
    bool m_doubleClickEdits = true;
    void emitKeyDown(const QKeyEvent* e);

    bool canEdit(int row, int col) const;
    int firstEditableCol() const;
    void moveAfterEnter();
    // Tells the host of Enter; false when the host took the move over.
    bool enterPassesOn();
    void moveRows(int delta);
};

} // namespace controls
