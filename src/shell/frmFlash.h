#pragma once
#include "ui/form.h"

#include <QStringList>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
namespace controls { class FlexGrid; }

// "Transaction Status": the procurement documents waiting for their next
// step, in three columns: requisitions for an order, orders for receiving,
// orders with back orders. The lists are read once, when it loads.
class frmFlash : public ui::Form, public ui::DefaultInstance<frmFlash> {
    Q_OBJECT
public:
    frmFlash();

    void Timer2_Timer();
    // The banner's texts: the assistance line, then the three credit lines.
    static QStringList bannerTexts();

    QFrame* fraHeader;
    QLabel* imgPreview;
    QLabel* Label2;
    QLabel* Label1;
    QFrame* frameStatus;
    controls::FlexGrid* gridStatus;
    QLabel* lblforPO;
    QLabel* lblforCA;
    QLabel* lblwithBO;
    QPushButton* cmdProceed;
    QFrame* Frame1;
    QLabel* lblCalvex;
    QTimer* Timer2;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    std::int16_t m_counter = 0;
    void loadLists();
};
