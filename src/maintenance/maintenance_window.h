#pragma once
// Parts the maintenance and gate-pass windows share: the list windows' tool
// bar and date ranges, the asset grids the register browser fills, labelled
// display boxes, and the requisitioner and department pick lists.
#include "db/connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWidget;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls
namespace db {
class Recordset;
}

namespace maintenance {

// The list windows' controls: the tool bar, the grid with its row marker in
// column 0, and the "show cancelled" and "show done" check boxes, each with
// its date range and Search button.
struct StatusList {
    QCheckBox* chkCancelled = nullptr;
    QCheckBox* chkDone = nullptr;
    QGroupBox* fraCancelled = nullptr;
    QGroupBox* fraDone = nullptr;
    controls::DTPicker* dtCDate1 = nullptr;
    controls::DTPicker* dtCDate2 = nullptr;
    controls::DTPicker* dtDDate1 = nullptr;
    controls::DTPicker* dtDDate2 = nullptr;
    QPushButton* cmdCancelledSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    controls::FlexGrid* gridMaintenance = nullptr;
    QToolBar* Toolbar1 = nullptr;

    QAction* button(const QString& key) const;

protected:
    // The check boxes with their captions in `checks`, the date-range
    // frames in `ranges`, each range laid out.
    void makeStatusRanges(QWidget* checks, QWidget* ranges, const QString& cancelledCaption, const QString& doneCaption);
    // As a fresh opening shows them: unticked, the ranges hidden and set to
    // the logon day.
    void resetStatusRanges();
    void ClearRowMarkers();
};

// "From" date, "To" date and the Search button, side by side in the frame.
void layDateRange(QGroupBox* frame, controls::DTPicker* from, controls::DTPicker* to, QPushButton* search);

// Label and box pairs, one per line of the frame.
void layLabelledBoxes(QGroupBox* frame, const QList<std::pair<const char*, QLineEdit*>>& boxes);

// An asset grid prepared as the entry windows' initGrid does: cleared, the
// headings and widths (twips) of its columns, `rows` (a number as text)
// data rows.
void prepareAssetGrid(controls::FlexGrid* grid, const QString& rows, const QStringList& headings, const QList<double>& widths);
// A handed asset inserted at grid row `row`: its cells by grid column,
// column 0 left empty.
void insertHandedAsset(controls::FlexGrid* grid, int row, const QStringList& cells);

// The clicked grid row shown in the display boxes: each box takes the cell
// of its column.
void showRowInBoxes(const controls::FlexGrid* grid, const QList<std::pair<int, QLineEdit*>>& boxes);

// The employee pick list on the ID box's text: fills the ID and name and
// moves on, or empties both and says "No requisitioner selected.".
void pickRequisitioner(QLineEdit* id, QLineEdit* name);
// The department pick list: fills code and name and moves on, or empties
// both and shows `noneMessage`.
void pickDepartment(QLineEdit* code, QLineEdit* name, const QString& noneMessage);

// --- Gate passes ---------------------------------------------------------------

struct GatePass;

// A new pass's header from the entry boxes: the requisitioner, the
// department (returning to itself until the caller says otherwise), the
// dates and the logged-on user.
GatePass gatePassFrom(const QLineEdit* requisitionerId, const QLineEdit* departmentId, const controls::DTPicker* requestDate,
                      const controls::DTPicker* returnDate);

// A stored pass's header shown from the first row of its report rows.
void showGatePassHeader(const db::Recordset& rs, QLineEdit* requisitionerId, QLineEdit* requisitioner, QLineEdit* departmentId,
                        QLineEdit* department, controls::DTPicker* requestDate, controls::DTPicker* returnDate);

// Prints the pass; a failure is shown. True when the report loaded.
bool printGatePassShown(const QString& number);
// After a save: "Data Successfully Saved." with the offer to print it.
void offerGatePassPrint(const QString& number);

// The change of a pass that must still be open, in one transaction: its
// status is locked and read again; `change` runs and commits only while it
// is open, else nothing is written. The status found (kCancelled for a pass
// that is gone), or nothing when it failed (the error shown).
// `saved`, when given, is the look-up a commit that lost its answer asks.
std::optional<QString> changeOpenGatePass(const QString& number, const std::function<void()>& change,
                                          const std::function<bool(db::Connection&)>& saved = {});

// The refusal for a pass no longer open: "You can no longer <verb> because
// it was already returned." (or "cancelled.").
QString noLongerOpen(const QString& verb, const QString& status);

} // namespace maintenance
