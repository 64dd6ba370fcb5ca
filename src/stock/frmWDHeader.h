#pragma once
#include "ui/form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolBar;
namespace controls {
class FlexGrid;
} // namespace controls

// "Stock Withdrawals" / "Return Issued Items to Stocks": the list of one
// class of stock documents, from which they are entered, edited, posted and
// cancelled. Modal; every opening starts afresh.
class frmWDHeader : public ui::Form, public ui::DefaultInstance<frmWDHeader> {
    Q_OBJECT
public:
    frmWDHeader();

    // "WD" the withdrawals; any other class the returns. Stored upper-cased.
    void setTransClass(const QString& c);
    QString TransClass;

    QLineEdit* txtSearch;
    QCheckBox* chkShowPosted;
    QCheckBox* chkShowCancelled;
    QGroupBox* fraList;
    controls::FlexGrid* gridWD;
    QToolBar* Toolbar1;

    void Toolbar1_ButtonClick(const QString& key);

protected:
    void Form_Load() override;

private:
    bool isWithdrawal() const;
    void PrepareGrid();
    void LoadList();
    QString selectedNumber() const;
    bool EditCheck(const QString& number);
    void markSelected(bool post);
    void openEntry(const QString& trans, const QString& number);
};
