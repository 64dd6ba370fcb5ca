#pragma once
// The item selection window: the rows of a caller's query in a list with
// check boxes, searched again on every typed change; Save stores the checked
// rows as the user's list in tbFAAssetForList.
#include "foundation/picklist.h"
#include "ui/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>
#include <cstdint>

class frmSelectItems : public ui::Form, public ui::DefaultInstance<frmSelectItems> {
    Q_OBJECT
public:
    explicit frmSelectItems(QWidget* parent = nullptr);

    // Set by the caller.
    QString query;         // the statement up to the searched column (or its own operator)
    QString Criteria;      // the search text
    QString SearchType;    // "like", "=", "orlike", anything else: the text is the query's last value
    picklist::Clause Condition2;  // the second column searched by "orlike" (the program's own)
    picklist::Clause SearchOrder; // appended after the condition (the program's own)
    QString ShowMain;      // not empty: the maintenance button is shown
    QString MainType;
    bool Kpressed = false; // the search box was typed into
    QString SearchCaption;
    bool CondParethesis = false; // a closing parenthesis follows the condition
    std::int16_t ListCols = 0;   // result fields Col1 to ColN fill list columns (2 to 6)
    std::int16_t Col1 = 0, Col2 = 0, Col3 = 0, Col4 = 0, Col5 = 0, Col6 = 0; // widths, twips
    QString HeadCol1, HeadCol2, HeadCol3, HeadCol4, HeadCol5, HeadCol6;

    // Read by the caller (never filled: the window stores its choice instead).
    QString ResultCode1, ResultCode2, ResultCode3, ResultCode4, ResultCode5, ResultCode6;
    QString ResultCode;
    QString ResultCodeDesc;
    bool Valid = false;

    QLabel* lblSTitle;
    QLabel* lblHospital;
    QLineEdit* txtSearchStr;
    QGroupBox* fraDispWinFrame;
    QTreeWidget* lvwList;
    QLabel* lblTotalCap;
    QLabel* lblTotal;
    QLabel* lblHelpTip;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QPushButton* cmdMaintenance;

    // Runs the search with the present Criteria.
    void SearchList();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void buildColumns();
    void save();
    void cancel();
};
