#pragma once
#include "ui/form.h"

class QGroupBox;
class QLabel;
class QPushButton;
namespace controls {
class FlexGrid;
}

// "List Pending Request": the department requests that wait to become
// purchase requisitions. A double-click on one prepares the requisition
// entry window with the request's header and lines, for the requisition
// list's next New, and closes this window.
class frmPending : public ui::Form, public ui::DefaultInstance<frmPending> {
    Q_OBJECT
public:
    frmPending();

    QLabel* lblHeading;
    QGroupBox* fraRequestList;
    controls::FlexGrid* gridPending;
    QLabel* lblHint;
    QPushButton* cmdClose;

    // Empties the list: the layout and one empty data row.
    void Initialize_Grid();
    // Fills the list with the requests still pending.
    void Load_RIVHeader();

    void gridPending_DblClick();
    void cmdClose_Click();

protected:
    // Wide enough for the whole list.
    QSize sizeHint() const override { return { 900, 420 }; }
    void Form_Load() override;
};
