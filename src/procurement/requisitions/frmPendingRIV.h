#pragma once
#include "ui/form.h"

class QGroupBox;
class QLabel;
class QPushButton;
namespace controls {
class FlexGrid;
}

// "Pending PRSs": the lines of posted requisitions that wait for a purchase
// order, the details of a clicked line, and the item master one key (F5)
// away. Opening and closing it switch the main window's requisition check off.
class frmPendingRIV : public ui::Form, public ui::DefaultInstance<frmPendingRIV> {
    Q_OBJECT
public:
    frmPendingRIV();

    QLabel* lblHeading;
    QLabel* lblNote;
    controls::FlexGrid* gridRIV;
    QGroupBox* fraRIVDetail;
    QLabel* lblRIVNum;
    QLabel* lblItem;
    QLabel* lblRequisitioner;
    QLabel* lblDepartment;
    QLabel* lblRIVDate;
    QPushButton* cmdOK;
    QPushButton* cmdClose;

    void gridRIV_Click();
    void gridRIV_KeyDown(int keyCode, int shift);
    void gridRIV_MouseMove();
    void cmdOK_Click();
    void cmdClose_Click();

protected:
    // Wide enough for the whole list.
    QSize sizeHint() const override { return { 1040, 460 }; }
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Initialize_Grid();
    void Load_PendingRIV();
    void switchCheckOff();
};
