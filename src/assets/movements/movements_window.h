#pragma once
// What the transfer and repair posting windows share: their opener, the
// source holder, the control number, the history list with its reprint and
// printout, the steps after a save, and the date of the run.
#include "assets/movements/movements_data.h"
#include "foundation/formopen.h"
#include "ui/form.h"

#include "db/recordset.h"

#include <QDate>
#include <QStringList>
#include <QString>
#include <QVariantList>

namespace controls { class DTPicker; class FlexGrid; }
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace movements {

// Lays a history or request list out: one heading row with `headings`, the
// column widths in twips (a negative width keeps the grid's default), rows
// selected whole.
void layOutGrid(controls::FlexGrid* grid, const QStringList& headings, const QList<int>& widths);
// Fills data rows 1.. from the recordset: column c from the result column
// `fields[c]` as text (none for an empty name).
void fillGrid(controls::FlexGrid* grid, db::Recordset& rs, const QStringList& fields);

// The log-on date (today for the whole run).
QDate logOnDate();

// The guard of a posting window opened from the register browser: the
// program setting that offers it (`offered`, read on each opening) and the
// browser's own access code.
openers::Guard postingGuard(const bool& offered, const QString& what);

// How one of the two posting windows differs from the other.
struct PostingKind {
    QString objectName, table;
    QString heading;                 // "Asset Repair": the window's heading, its log texts
    QString noun;                    // "repair": the message of a form that did not print
    QString departmentLabel, officerLabel; // the source frame's labels
    QString form, formCaption;       // the posting's form
    QString history, historyCaption; // the asset's history printout
    QStringList headings, fields;    // the history list: headings, result columns
    QList<int> widths;               // its column widths in twips
    int serialColumn = 0;            // the list's serial column
    db::Recordset (*load)(db::Connection&, const QString&) = nullptr; // the asset's history
};

// A posting window: the asset's present holder (the source), the posting's
// entry, and the asset's history of such postings.
class PostingWindow : public ui::Form {
    Q_OBJECT
public:
    QString FormType, propNum, DeptId, EmpID, dept, Emp, ItemName, Serial;

    QLabel* lblPropNum = nullptr;
    QLineEdit* txtSourceDepartmentID = nullptr;
    QLineEdit* txtSourceDepartment = nullptr;
    QLineEdit* txtSourceEmpID = nullptr;
    QLineEdit* txtSourceEmp = nullptr;
    QPushButton* cmdSourceDepartment = nullptr;
    QPushButton* cmdSourceEmp = nullptr;
    controls::DTPicker* dtTransferDate = nullptr;
    QLineEdit* txtSerial = nullptr;
    QLineEdit* txtReason = nullptr;
    QLineEdit* txtReceivingDepartmentID = nullptr;
    QLineEdit* txtReceivingDepartment = nullptr;
    QPushButton* cmdReceivingDepartment = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    controls::FlexGrid* gridHist = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintHistory = nullptr;
    QPushButton* cmdResetGrid = nullptr;
    QPushButton* cmdClose = nullptr;

    QString GetNextSerial();
    QString GetFirstTrans(const QString& propertyNumber);

protected:
    // Builds the shared controls and lays out the heading and the source
    // frame; the window lays out its entry, then calls addHistory.
    PostingWindow(PostingKind kind, QWidget* parent);
    // Lays out the history frame (`above` over its list, `buttons` under it)
    // and the Exit row.
    void addHistory(QLayout* above, const QList<QPushButton*>& buttons);
    // The Tab order of the window's own boxes and buttons, after the source
    // frame's, as `order` lists them.
    void setTabChain(const QList<QWidget*>& order);

    // Shows the opener's values and the history; `opened` fills the rest.
    void Form_Load() override;
    virtual void opened() {}
    virtual void cmdSave_Click() = 0;
    virtual void cmdReceivingDepartment_Click() = 0;
    virtual void cmdPrint_Click() = 0;

    void Initialize_Grid();
    // The date and a fresh control number; empties `m_cleared`.
    void Clear_Field();
    void LoadGrid();
    // The serial of the history row chosen; empty when none is.
    QString chosenSerial() const;
    // Prints the form again and logs it.
    void reprint(const QVariantList& values, const QString& serial);
    void cmdPrintHistory_Click();
    // After a save was refused because the holder moved meanwhile.
    void holderMoved(const QString& what, const QString& present);
    // After the commit: the control number shown (and said when it
    // changed), the form printed and logged, the window closed.
    void saved(const QString& serial, bool editing, const QVariantList& formValues);

    PostingKind m_kind;
    QVBoxLayout* m_root = nullptr;
    QList<QLineEdit*> m_cleared; // the entry boxes Clear_Field empties
    Holder m_opened;             // the register's holder when the window opened
};

// Sets the named arguments both posting windows take on their members.
void applyPostingArgs(PostingWindow& f, const QVariantMap& args);

// Shows the window modally, with the named
// arguments set on its public members by `apply`.
template <class T, class Apply>
void openPosting(const QVariantMap& args, Apply apply)
{
    QVariantMap modal = args;
    modal.insert(openers::kModal, true);
    openers::showForm<T>(modal, true, [&](T& f) { apply(f, args); });
}

} // namespace movements
