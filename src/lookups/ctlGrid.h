#pragma once
// The entry grid: a flex grid with a one-line editor laid over the current
// cell and a browse button at the right end of cells of browse columns. The
// host sets up the columns (width, alignment, lock, browse, typing filter,
// blank check), reads and writes cells, and handles ValidateEntry (refuse a
// value), Browse (fill the cell from a pick list) and AfterValidate. Enter
// commits the value and moves on to the next editable cell, appending a row
// past the last one.
#include "controls/flexgrid.h"
#include "ui/laidout.h"
#include "ui/numbers.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>
#include <QWidget>
#include <cstdint>

class ctlGrid : public QWidget, public ui::LaidOutControl {
    Q_OBJECT
public:
    // Typing filters and commit formats of SetColumnFilter.
    enum Filter { FilterNone = 0, FilterUpperCase = 1, FilterSignedNumber = 2, FilterNumber = 3, FilterDate = 4,
                  FilterFirstDigit = 5 };

    explicit ctlGrid(QWidget* parent = nullptr);
    ~ctlGrid() override;

    // The columns' locks, look-ups, tick boxes and filters and the editor's
    // state; the grid and the editor put back their own.
    std::function<void()> captureLaidOut() override;

    controls::FlexGrid* grdGrid;
    QLineEdit* txtEntry;
    QPushButton* cmdEntry;

    // Opens the editor on the current cell; an empty text shows the cell's own.
    void ShowEntry(const QString& text = QString());
    int cols() const;
    void setCols(int cols);
    int GetColWidth(int col) const;
    void SetColWidth(int col, int width);
    bool GetChkBoxValue(int index) const;
    QString GetText(int row, int col) const;
    void SetText(int row, int col, const QString& text);
    bool GetChkBox(int index) const;
    void SetAlignment(int col, std::int32_t alignment);
    void SetColumnLock(int col, bool locked);
    bool ColumnLocked(int col) const { return flag(m_locked, col); }
    bool ColumnBrowse(int col) const { return flag(m_browse, col); }
    // Background of columns 1 to the last of the row (&HBBGGRR); the row's
    // last column is the current cell afterwards.
    void SetCellColor(std::uint32_t color, int row);
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    QString TextEntry() const;
    void setTextEntry(const QString& text);
    bool ChkboxEntry() const { return false; }
    void SetColumnBrowse(int col, bool browse);
    void SetColumnChkBox(int col, bool checkBox);
    void SetColumnFilter(int col, std::int32_t filter);
    // The cells of `col` hold amounts or counts of `rule`: a commit reads the
    // text by it and refuses what it does not take with the rule's message,
    // naming the column by its heading; a text it takes is committed in the
    // filter's number format only where that shows the same value.
    void SetColumnRule(int col, const ui::NumberRule& rule);
    int Rows() const;
    void setRows(int rows);
    void refresh();
    std::int32_t CellHeight() const;        // twips
    bool RowIsVisible(int row) const;
    std::int32_t ColPos(int col) const;     // twips from the grid's left
    std::int32_t RowPos(int row) const;     // twips from the grid's top
    QString FormatString() const;
    void setFormatString(const QString& format);
    void ValidateBlank(int col, bool check);
    void RemoveRow(int row);
    bool Enabled() const;
    void setEnabled(bool enabled);
    void SetPrevColumn(int col);
    void SetNextColumn(int col);
    void InsertRow(int row);

    QSize sizeHint() const override { return grdGrid->sizeHint(); }
    QSize minimumSizeHint() const override { return grdGrid->minimumSizeHint(); }

Q_SIGNALS:
    // Before an edited value is committed; Cancel = true refuses it.
    void ValidateEntry(bool& Cancel);
    void Browse();
    void AfterValidate();
    void FocusEntry();
    void KeyDownF1();
    void KeyDownCtrl1();
    void KeyDownCtrl2();
    // A character typed while the grid itself has the focus (not Enter).
    void KeyPress(std::int16_t& KeyAscii);
    // Before the editor opens on a cell, and after each move; Cancel = true
    // keeps the editor closed (after a move: moves on).
    void EnterCell(bool& Cancel);
    void GridMouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_colBound = -1;
    QVector<bool> m_locked;
    QVector<bool> m_browse;
    QVector<bool> m_blankCheck;
    QVector<bool> m_checkBox;
    QVector<std::int32_t> m_filter;
    QHash<int, ui::NumberRule> m_rules;
    bool m_firstFocus = true;
    bool m_pendingMove = false;
    std::int16_t m_lastKey = 0;
    int m_nextColumn = -1;

    bool m_committing = false;   // a commit is running (its events may move the focus)
    bool m_quiet = false;        // the control itself hides or moves the editor
    bool m_refused = false;      // the last commit was refused: the editor takes the focus back
    int m_editRow = -1;          // the cell the editor was opened on
    int m_editCol = -1;

    static bool flag(const QVector<bool>& list, int col) { return col >= 0 && col < list.size() && list[col]; }
    std::int32_t filterOf(int col) const;
    bool isNumbered() const;
    void hideEditor();
    // Escape in the editor: the edit is dropped, nothing is committed.
    void cancelEdit();
    // The cell's rectangle in the control's coordinates.
    QRect cellRect(int row, int col) const;
    void onGridFocus();
    void onGridClick();
    void onBrowseClicked();
    void onFocusChanged(QWidget* old, QWidget* now);
    // Enter and the typing filter; true when the key was handled here.
    bool editorKey(QKeyEvent* e);
    // Commits the editor's value as the editor loses the focus; false when refused.
    bool commit();
    void refuse();
    QString committedText(const QString& text) const;
    // Moves to the next editable cell; false when there is none.
    bool moveNext();
};
